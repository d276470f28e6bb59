#include "BenchScreen.h"
#include "SlowFileCalls.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Program.h"
#include "engine/Screenshots.h"
#include "game/Chat.h"
#include "game/MessageMode.h"
#include "gui/GUI_Console.h"
#include "support/TempFolder.h"
#include "world/Automap.h"
#include "world/Map.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The longest gap between frames while the player's files meet a slow disk or a held lock, on the
// software back end at 1280 x 720 (SDL's dummy driver), each frame a whole turn of the main loop:
//   BM_FileWaits/screenshot  a screenshot while every sync, rename and link takes 2 s more;
//   BM_FileWaits/logout      the way out of a session with one changed area of the explored map, on
//                            the same disk;
//   BM_FileWaits/chat_save   a chat tab saved while another program holds the file's lock, on a
//                            quick disk.
// After the trigger the loop runs for a fixed time, long enough for the slow calls to end. Counts:
//   longest_gap_ms  the longest time between two frames' ends, the trigger's frame included;
//   written_ms      from the trigger until the file was there (or the chat's answer shown), -1 if it
//                   was not within the time.
// Frames are meant to stay within 50 ms whatever the disk does.

namespace
{
const std::int32_t WIDTH = 1280;
const std::int32_t HEIGHT = 720;
const std::chrono::milliseconds SLOW_CALL(2000);

struct FileWaitCase
{
	// Slower calls, or none.
	std::chrono::milliseconds m_slowCall;
	// How long frames are run after the trigger.
	std::chrono::milliseconds m_watched;
	// Sets up the case in the folder and makes the call that waits; gives what tells that the file is
	// written.
	std::function<std::function<bool()>(TempFolder& folder)> m_trigger;
};

double milliseconds(std::chrono::steady_clock::duration duration)
{
	return std::chrono::duration<double, std::milli>(duration).count();
}

void runFileWait(benchmark::State& state, const FileWaitCase& waitCase)
{
	BenchScreen screen(state, RENDERER_SOFTWARE, WIDTH, HEIGHT);
	if(!screen.isReady())
		return;
	SlowFileCalls slow(waitCase.m_slowCall);
	if(!slow.isReady())
	{
		state.SkipWithError("no seccomp user notification to slow the file calls with");
		return;
	}
	double longestGap = 0;
	double written = -1;
	for(auto _ : state)
	{
		TempFolder folder;
		for(std::int32_t frame = 0; frame < 10; ++frame)
			runFrame();
		auto last = std::chrono::steady_clock::now();
		const auto triggered = last;
		const std::function<bool()> isWritten = waitCase.m_trigger(folder);
		while(std::chrono::steady_clock::now() - triggered < waitCase.m_watched)
		{
			runFrame();
			const auto now = std::chrono::steady_clock::now();
			longestGap = std::max(longestGap, milliseconds(now - last));
			last = now;
			if(written < 0 && isWritten())
				written = milliseconds(now - triggered);
		}
	}
	state.counters["longest_gap_ms"] = longestGap;
	state.counters["written_ms"] = written;
}

bool isThere(const std::string& path)
{
	struct stat status;
	return stat(path.c_str(), &status) == 0;
}

void BM_FileWaits_screenshot(benchmark::State& state)
{
	runFileWait(state, {SLOW_CALL, std::chrono::milliseconds(8000), [](TempFolder& folder) {
		const std::string path = folder.file("shot.bmp");
		g_engine.saveScreenshot(SDL_strdup(path.c_str()), SCREENSHOT_KIND_BITMAP);
		return std::function<bool()>([path] { return isThere(path); });
	}});
}
BENCHMARK(BM_FileWaits_screenshot)->Name("BM_FileWaits/screenshot")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FileWaits_logout(benchmark::State& state)
{
	const std::string savedAutomapFolder = g_automapFolder;
	runFileWait(state, {SLOW_CALL, std::chrono::milliseconds(10000), [](TempFolder& folder) {
		g_automapFolder = folder.path();
		g_automap.setTile(1000, 1000, 7, 5, 100);
		g_engine.leaveGame();
		const std::string path = folder.file("00300307.map");
		return std::function<bool()>([path] { return isThere(path); });
	}});
	g_automapFolder = savedAutomapFolder;
}
BENCHMARK(BM_FileWaits_logout)->Name("BM_FileWaits/logout")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FileWaits_chatSave(benchmark::State& state)
{
	const std::string savedProgramFolder = g_programFolder;
	const std::string savedPreferencePath = g_preferencePath;
	const std::uint32_t savedVersion = g_clientVersion;
	int holder = -1;
	runFileWait(state, {std::chrono::milliseconds(0), std::chrono::milliseconds(3000), [&holder](TempFolder& folder) {
		g_programFolder = folder.path();
		g_preferencePath = folder.path();
		// The name of the tab that versions from 870 give the default channel.
		g_clientVersion = 1098;
		g_chat = Chat();
		g_chat.resetChannels();
		g_chat.addMessage(CHANNEL_DEFAULT, MessageMode::Say, 0, "Speaker", 1, "Hello", 1700000000);
		// Another program's lock, held for the whole case.
		holder = open(folder.file("Local Chat.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
		flock(holder, LOCK_EX);
		g_chat.saveChannel(*g_chat.findChannel(CHANNEL_DEFAULT));
		// The answer the player reads, either way, ends the save.
		return std::function<bool()>([] {
			const std::string told = g_map.getScreenText(0).getLastText();
			return told.find("Local Chat") != std::string::npos;
		});
	}});
	if(holder >= 0)
		close(holder);
	g_chat = Chat();
	g_clientVersion = savedVersion;
	g_programFolder = savedProgramFolder;
	g_preferencePath = savedPreferencePath;
}
BENCHMARK(BM_FileWaits_chatSave)->Name("BM_FileWaits/chat_save")->Iterations(1)->Unit(benchmark::kMillisecond);
}
