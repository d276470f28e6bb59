#include "BenchDemoWorld.h"
#include "engine/Engine.h"
#include "support/GameInput.h"
#include "ui/dialogs/ServerBrowser.h"
#include "ui/dialogs/ServerBrowserList.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Names as long as a game server or a list site can make them, read and laid out into a label that
// fits its text to its width, with the demo set's fonts:
// - BM_LongContainerNamePacket: the packet opening a container named with 60,000 bytes (a seed of
//   the game dispatch's fuzz target), through the receive path with the side bars of a game in
//   progress, so the window is built, docked and its title fitted. Against the 50 ms any packet may
//   take (per_bound) and the scripted server's whole catalogue parsed the same way (per_reference).
// - BM_ServerListPageWithLongCell: a list page of 50 servers, one of them named with 300 KB, read
//   and shown in the server browser's list; against the same page with a usual name.

namespace
{
const double PACKET_BOUND_MS = 50.0;

std::vector<std::uint8_t> readSeed(const char* name)
{
	std::ifstream file(std::string(QUELLMARK_GAME_SEEDS) + "/" + name, std::ios::binary);
	return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

template<typename Work>
double milliseconds(Work work)
{
	const auto start = std::chrono::steady_clock::now();
	work();
	return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double parseInGame(const std::vector<std::uint8_t>& packet)
{
	g_engine.enterGame();
	const double ms = milliseconds([&packet] { parseGameInput(packet.data(), packet.size()); });
	resetAfterGameInput();
	return ms;
}

// Times the long input and the usual one with the demo set's fonts, after one untimed run of the
// usual one (what a first input sets up once is not measured); ms and per_reference are the long
// input's.
template<typename Input>
void measureAgainstReference(benchmark::State& state, double (*measure)(const Input&), const Input& input,
	const Input& reference)
{
	if(!loadDemoWorld())
	{
		state.SkipWithError("the demo world could not be loaded");
		return;
	}
	double inputMs = 0;
	double referenceMs = 0;
	measure(reference);
	for(auto _ : state)
	{
		referenceMs = measure(reference);
		inputMs = measure(input);
	}
	unloadDemoWorld();
	state.counters["ms"] = inputMs;
	state.counters["per_reference"] = inputMs / referenceMs;
}

void BM_LongContainerNamePacket(benchmark::State& state)
{
	prepareGameInputs();
	g_engine.onWindowResized(1280, 1024);
	const std::vector<std::uint8_t> packet = readSeed("long_container_name_v772.bin");
	measureAgainstReference(state, parseInGame, packet, readSeed("catalogue_v772.bin"));
	state.counters["packet_bytes"] = double(packet.size());
	state.counters["per_bound"] = state.counters["ms"] / PACKET_BOUND_MS;
}

std::string listPage(const std::string& longName)
{
	std::string page = "<html><body><table>\n";
	for(std::int32_t row = 0; row < 50; ++row)
	{
		const std::string name = row == 25 ? longName : "Server " + std::to_string(row);
		page += "<tr><th class=\"pl-15\"><a href=\"/server/" + std::to_string(row) + "\">host" +
				std::to_string(row) + ".example.test</a></th><th>flag</th><th>" + name + "</th><th>" +
				std::to_string(row) + " / 900</th><th>online</th><th>uptime</th><th>x5</th><th>Open PvP</th><th>[ 8.60 ]</th></tr>\n";
	}
	return page + "</table><div><a class=\"b highlight\">1</a></div></body></html>";
}

double showPage(const std::string& page)
{
	GUI_ServerBrowserContainer list(Rect(19, 53, 598, 298), 1003);
	serverBrowserState() = ServerBrowserState();
	return milliseconds([&] {
		readServerListRows(page, serverBrowserState().m_servers);
		rebuildServerList(&list);
	});
}

void BM_ServerListPageWithLongCell(benchmark::State& state)
{
	measureAgainstReference(state, showPage, listPage(std::string(300000, 'n')), listPage("A usual server name"));
	serverBrowserState() = ServerBrowserState();
}
}

BENCHMARK(BM_LongContainerNamePacket)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ServerListPageWithLongCell)->Unit(benchmark::kMillisecond)->Iterations(1);
