#include "BenchPictures.h"
#include "BenchScreen.h"
#include "FullFrameCopy.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/PlayerFileWrites.h"
#include "game/Chat.h"
#include "gui/GUI_Console.h"
#include "render/Surface.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>

// BM_ChatAddToCappedTab: 100,000 texts through the chat's single entry into a tab whose console
// keeps 1000; its reference is the same texts added to a bare console, and add_ratio is the
// chat's cost per text over the console's, both measured in this run. BM_ChatRender: the chat area
// with 20 tabs drawn by the software back end, one frame per iteration; copy_ratio is its time over
// a plain copy of one 1920 x 1080 frame, measured in this run. BM_ChatSaveTab: a tab of 1000
// server lines of 600 line breaks each saved to its file; save_ratio is its time over writing the
// tab's text as it is to a file of its own, measured in this run. BM_ChatCloseAmongMany: the player
// closes 2,000 of 60,000 tabs, first those at the front, each with every other tab behind it, then
// those at the back, with none behind; behind_ratio is the first's time over the second's, measured
// in this run: a closed tab must not cost the tabs behind it.

namespace
{
const std::int32_t TEXTS = 100000;
const std::int32_t SCREEN_WIDTH = 1280;
const std::int32_t SCREEN_HEIGHT = 720;

std::string text(std::int32_t number)
{
	return "message " + std::to_string(number) + ": the quick brown fox jumps over the lazy dog";
}

template<typename Adding>
double secondsPerText(Adding add)
{
	const auto start = std::chrono::steady_clock::now();
	for(std::int32_t number = 0; number < TEXTS; ++number)
		add(number);
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / TEXTS;
}

void BM_ChatAddToCappedTab(benchmark::State& state)
{
	installBenchFont();
	double chatSeconds = 0;
	double consoleSeconds = 0;
	for(auto _ : state)
	{
		g_chat = Chat();
		g_chat.resetChannels();
		chatSeconds += secondsPerText([](std::int32_t number) {
			g_chat.addMessage(-16, MessageMode::Say, 0, "Speaker", 1, text(number), 1700000000);
		});
		GUI_Console console(Rect(), 0);
		consoleSeconds += secondsPerText([&console](std::int32_t number) {
			console.addMessage(0, 1700000000, "Speaker", 0, text(number), 240, 240, 0, 3);
		});
	}
	state.counters["seconds_per_text"] = chatSeconds / double(state.iterations());
	state.counters["add_ratio"] = chatSeconds / consoleSeconds;
	g_chat = Chat();
}
BENCHMARK(BM_ChatAddToCappedTab)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChatRender(benchmark::State& state)
{
	BenchScreen screen(state, RENDERER_SOFTWARE, SCREEN_WIDTH, SCREEN_HEIGHT);
	if(!screen.isReady())
		return;
	g_chat = Chat();
	g_chat.resetChannels();
	for(std::int32_t id = 0; id < 18; ++id)
		g_chat.openChannel(100 + id, "Channel " + std::to_string(id), false, true);
	for(std::int32_t number = 0; number < 1000; ++number)
		g_chat.addMessage(-16, MessageMode::Say, 0, "Speaker", 1, text(number), 1700000000);
	const Rect area(0, SCREEN_HEIGHT - 180, 900, 180);
	Surface& surface = *g_engine.getSurface();
	auto frame = [&]() {
		surface.beginFrame();
		surface.beginScreen();
		g_chat.render(area);
		surface.endFrame();
	};
	frame();
	const double copySeconds = secondsPerFullFrameCopy();
	auto start = std::chrono::steady_clock::now();
	for(auto _ : state)
		frame();
	const double chatSeconds =
		std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
	state.counters["copy_ratio"] = chatSeconds / copySeconds;
	g_chat = Chat();
}
BENCHMARK(BM_ChatRender)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChatSaveTab(benchmark::State& state)
{
	installBenchFont();
	TempFolder folder;
	const std::string savedProgramFolder = g_programFolder;
	g_programFolder = folder.path();
	g_chat = Chat();
	g_chat.resetChannels();
	std::string broken;
	for(std::int32_t line = 0; line < 600; ++line)
		broken += "x\n";
	for(std::int32_t number = 0; number < 1000; ++number)
		g_chat.addMessage(-16, MessageMode::Say, 0, "Speaker", 1, broken, 1700000000);
	const Channel& tab = *g_chat.findChannel(-16);
	tab.m_console->setRect(Rect(0, 0, 600, 140));
	tab.m_console->refresh();
	const std::string& text = tab.m_console->getText();
	double saveSeconds = 0;
	double writeSeconds = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		g_chat.saveChannel(tab);
		PlayerFileWrites::writeAll();
		saveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		start = std::chrono::steady_clock::now();
		FILE* file = std::fopen(folder.file("plain.txt").c_str(), "ab");
		std::fwrite(text.data(), 1, text.size(), file);
		std::fclose(file);
		writeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	}
	state.counters["breaks"] = double(std::count(text.begin(), text.end(), '\n'));
	state.counters["save_ratio"] = saveSeconds / writeSeconds;
	g_chat = Chat();
	g_programFolder = savedProgramFolder;
}
BENCHMARK(BM_ChatSaveTab)->Unit(benchmark::kMillisecond)->Iterations(3);

const std::int32_t MANY_TABS = 60000;
const std::int32_t CLOSED_TABS = 2000;

// The seconds the player takes to close the tabs with the ids from first on, of many open ones.
double secondsToClose(std::int32_t first)
{
	g_chat = Chat();
	g_chat.resetChannels();
	for(std::int32_t id = 0; id < MANY_TABS; ++id)
		g_chat.openChannel(id, "Channel " + std::to_string(id), false, true);
	const auto start = std::chrono::steady_clock::now();
	for(std::int32_t id = first; id < first + CLOSED_TABS; ++id)
		g_chat.closeChannel(id);
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ChatCloseAmongMany(benchmark::State& state)
{
	double frontSeconds = 0;
	double backSeconds = 0;
	for(auto _ : state)
	{
		frontSeconds += secondsToClose(0);
		backSeconds += secondsToClose(MANY_TABS - CLOSED_TABS);
	}
	state.counters["seconds_per_close"] = frontSeconds / double(state.iterations()) / CLOSED_TABS;
	state.counters["behind_ratio"] = frontSeconds / backSeconds;
	g_chat = Chat();
}
BENCHMARK(BM_ChatCloseAmongMany)->Unit(benchmark::kMillisecond)->Iterations(3);
}
