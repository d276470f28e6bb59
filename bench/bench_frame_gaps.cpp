#include "BenchScreen.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Program.h"
#include "foundation/MessageBox.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "net/Protocol.h"
#include "net/WebLogin.h"
#include "support/Sandbox.h"
#include "support/ScriptedServer.h"
#include "support/SlowNameServer.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/MessageWindow.h"
#include "ui/dialogs/TextDialog.h"
#include "world/Map.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

// The longest gap between frames while a call that can wait on the system waits, on the software back
// end at 1280 x 720 (SDL's dummy driver), each frame a whole turn of the main loop. The name lookups
// run in a sandbox of its own network whose only name server answers late:
//   BM_FrameGaps/lookup_cancel  a login whose host takes 10 s to resolve, cancelled (the Connecting
//                               box's button, as Escape) after 3 s;
//   BM_FrameGaps/lookup_limit   the same, the host taking 90 s, past the 60 s connect limit;
//   BM_FrameGaps/web_cancel     a web login whose host takes 10 s, cancelled after 3 s;
//   BM_FrameGaps/web_limit      the same, the host taking 30 s, past the 10 s web limit;
//   BM_FrameGaps/full_socket    a server that reads nothing: the client sends 16 MB at once, then a
//                               step a frame;
//   BM_FrameGaps/bad_square     a server's map square on floor 16.
// Counts:
//   trigger_ms      the trigger's own call, made between two frames (starting a login; the full
//                   socket's 16 MB burst, work of the benchmark's making that no player's input
//                   comes near);
//   longest_gap_ms  the longest time between two frames' ends after the trigger, from the trigger's
//                   return;
//   told_ms         from the trigger until the player is told (a box other than Connecting, or the
//                   connection's end), -1 when not within the time; for a limit, less the limit;
//   system_boxes    the system's blocking error boxes raised, each of which would hold the frames
//                   until the player closes it (none can open here).
// Frames are meant to stay within 50 ms, and the player told within 1 s of a limit.

namespace
{
const std::int32_t WIDTH = 1280;
const std::int32_t HEIGHT = 720;

double milliseconds(std::chrono::steady_clock::duration duration)
{
	return std::chrono::duration<double, std::milli>(duration).count();
}

int g_systemBoxes = 0;
void countSystemBox(const char*, const char*)
{
	++g_systemBoxes;
}

// A box other than the Connecting notice tells the player the end.
bool toldInABox()
{
	return g_engine.findDialog(MESSAGE_DIALOG_TYPE) && !isConnectingNoticeShown();
}

struct FrameGapCase
{
	// The name server's delay, or 0 for no sandbox.
	std::uint32_t m_answerAfterMs;
	std::chrono::milliseconds m_watched;
	// The limit that the told time is measured from.
	std::chrono::milliseconds m_limit;
	// Readies the case before the frames are timed, or nothing.
	std::function<void()> m_prepare;
	// Starts the waiting call; gives the step to take at each frame (a cancel at its time) and what
	// tells that the player has been told.
	std::function<void()> m_trigger;
	std::function<void(std::chrono::milliseconds sinceTrigger)> m_eachFrame;
	std::function<bool()> m_told;
};

// Runs the frames and gives "longest told boxes trigger".
std::string runFrames(benchmark::State& state, const FrameGapCase& gapCase)
{
	BenchScreen screen(state, RENDERER_SOFTWARE, WIDTH, HEIGHT);
	if(!screen.isReady())
		return "no screen";
	g_systemBoxes = 0;
	const ErrorMessageSink saved = setErrorMessageSink(countSystemBox);
	if(gapCase.m_prepare)
		gapCase.m_prepare();
	for(std::int32_t frame = 0; frame < 10; ++frame)
		runFrame();
	double longestGap = 0;
	double told = -1;
	const auto triggered = std::chrono::steady_clock::now();
	gapCase.m_trigger();
	auto last = std::chrono::steady_clock::now();
	const double triggerMs = milliseconds(last - triggered);
	while(std::chrono::steady_clock::now() - triggered < gapCase.m_watched)
	{
		if(gapCase.m_eachFrame)
			gapCase.m_eachFrame(std::chrono::duration_cast<std::chrono::milliseconds>(last - triggered));
		runFrame();
		const auto now = std::chrono::steady_clock::now();
		longestGap = std::max(longestGap, milliseconds(now - last));
		last = now;
		if(told < 0 && gapCase.m_told && gapCase.m_told())
			told = milliseconds(now - triggered) - double(gapCase.m_limit.count());
	}
	g_engine.closeConnection();
	cleanupWebLogin();
	g_engine.closeDialogs();
	setErrorMessageSink(saved);
	char result[128];
	std::snprintf(result, sizeof(result), "%f %f %d %f", longestGap, told, g_systemBoxes, triggerMs);
	return result;
}

void runFrameGap(benchmark::State& state, const FrameGapCase& gapCase)
{
	std::string result;
	for(auto _ : state)
	{
		if(gapCase.m_answerAfterMs == 0)
		{
			result = runFrames(state, gapCase);
			continue;
		}
		std::string unavailable;
		result = runInSandbox(
			Sandbox::OWN_NETWORK,
			[&] {
				SlowNameServer names(gapCase.m_answerAfterMs);
				return names.problem().empty() ? runFrames(state, gapCase) : names.problem();
			},
			unavailable);
		if(!unavailable.empty())
			result = unavailable;
	}
	double longestGap = 0;
	double told = 0;
	int boxes = 0;
	double trigger = 0;
	if(std::sscanf(result.c_str(), "%lf %lf %d %lf", &longestGap, &told, &boxes, &trigger) != 4)
	{
		state.SkipWithError(result.c_str());
		return;
	}
	state.counters["longest_gap_ms"] = longestGap;
	state.counters["told_ms"] = told;
	state.counters["system_boxes"] = boxes;
	state.counters["trigger_ms"] = trigger;
}

// A login as the login box starts it, to the host given.
void logIn(const std::string& host)
{
	g_engine.setLoginHost(host);
	g_engine.setLoginPort("7171");
	g_engine.setAccountName("1234567");
	g_engine.setPassword("secret");
	showConnectingNotice("Your character list is being loaded. Please wait.");
	if(isWebLoginHost(host))
		startWebLogin();
	else
		g_engine.connect(false);
}

// The Connecting box's button, which Escape presses, once its time has come.
std::function<void(std::chrono::milliseconds)> cancelAfter(std::chrono::milliseconds when)
{
	return [when](std::chrono::milliseconds since) {
		if(since >= when && isConnectingNoticeShown())
			onMessage(TEXT_DIALOG_OK_EVENT, 0);
	};
}

void BM_FrameGaps_lookupCancel(benchmark::State& state)
{
	runFrameGap(state, {10000, std::chrono::milliseconds(4000), std::chrono::milliseconds(3000), nullptr,
		[] { logIn("login.slow.test"); }, cancelAfter(std::chrono::milliseconds(3000)),
		[] { return !isConnectingNoticeShown(); }});
}
BENCHMARK(BM_FrameGaps_lookupCancel)->Name("BM_FrameGaps/lookup_cancel")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FrameGaps_lookupLimit(benchmark::State& state)
{
	runFrameGap(state, {90000, std::chrono::milliseconds(63000), std::chrono::milliseconds(60000), nullptr,
		[] { logIn("login.slow.test"); }, nullptr, toldInABox});
}
BENCHMARK(BM_FrameGaps_lookupLimit)->Name("BM_FrameGaps/lookup_limit")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FrameGaps_webCancel(benchmark::State& state)
{
	runFrameGap(state, {10000, std::chrono::milliseconds(4000), std::chrono::milliseconds(3000), nullptr,
		[] { logIn("http://web.slow.test:8080/login"); }, cancelAfter(std::chrono::milliseconds(3000)),
		[] { return !isConnectingNoticeShown(); }});
}
BENCHMARK(BM_FrameGaps_webCancel)->Name("BM_FrameGaps/web_cancel")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FrameGaps_webLimit(benchmark::State& state)
{
	runFrameGap(state, {30000, std::chrono::milliseconds(13000), std::chrono::milliseconds(10000), nullptr,
		[] { logIn("http://web.slow.test:8080/login"); }, nullptr, toldInABox});
}
BENCHMARK(BM_FrameGaps_webLimit)->Name("BM_FrameGaps/web_limit")->Iterations(1)->Unit(benchmark::kMillisecond);

// A protocol that only sends, and notes its end.
class SendingProtocol : public Protocol
{
public:
	explicit SendingProtocol(bool& ended) : m_ended(ended) {}
	void parseMessage(NetworkMessage& message) override { message.setOffset(message.getLength()); }
	void onConnect() override {}
	void onConnectionError(std::int32_t) override { m_ended = true; }
	void onClose() override
	{
		m_ended = true;
		delete this;
	}

private:
	bool& m_ended;
};

void BM_FrameGaps_fullSocket(benchmark::State& state)
{
	ScriptedServer server;
	server.setReceiveBufferSize(4096);
	bool ended = false;
	SendingProtocol* protocol = nullptr;
	runFrameGap(state, {0, std::chrono::milliseconds(8000), std::chrono::milliseconds(Connection::SEND_WAIT_MS),
		[&] {
			protocol = new SendingProtocol(ended);
			g_connection = new Connection("127.0.0.1", server.getPort(), "", "", protocol);
			while(g_connection->getState() != Connection::STATE_CONNECTED)
				g_connection->poll();
			server.acceptClient();
		},
		// Far more than the system lets the socket hold, even once it has grown its buffers.
		[&] {
			for(int burst = 0; burst < 270; ++burst)
			{
				NetworkMessage message(protocol->getHeaderSize());
				message.addPaddingBytes(60000, 0x55);
				protocol->send(message);
			}
		},
		// Then a step's worth of bytes a frame.
		[&](std::chrono::milliseconds) {
			if(ended)
				return;
			NetworkMessage message(protocol->getHeaderSize());
			message.addU8(0x65);
			protocol->send(message);
		},
		[&] { return ended; }});
}
BENCHMARK(BM_FrameGaps_fullSocket)->Name("BM_FrameGaps/full_socket")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FrameGaps_badSquare(benchmark::State& state)
{
	runFrameGap(state, {0, std::chrono::milliseconds(500), std::chrono::milliseconds(0), nullptr,
		[] {
			g_map.reset();
			g_map.setCenterPosition(Position(100, 100, 7));
			g_map.resetOrCreateTile(Position(100, 100, 16), -9);
		},
		nullptr, nullptr});
}
BENCHMARK(BM_FrameGaps_badSquare)->Name("BM_FrameGaps/bad_square")->Iterations(1)->Unit(benchmark::kMillisecond);
}
