#include "BenchScreen.h"
#include "ResidentBytes.h"
#include "support/SlowFileCalls.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Program.h"
#include "engine/Screenshots.h"
#include "foundation/PlayerFileWrites.h"
#include "game/Chat.h"
#include "game/MessageMode.h"
#include "gui/GUI_Console.h"
#include "support/TempFolder.h"
#include "ui/dialogs/DialogTypes.h"
#include "world/Automap.h"
#include "world/AutomapAreaFile.h"
#include "world/AutomapFiles.h"
#include "world/Map.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The longest gap between frames while the player's files meet a slow disk or a held lock, on the
// software back end at 1280 x 720 (SDL's dummy driver), each frame a whole turn of the main loop:
//   BM_FileWaits/screenshot  a screenshot while every sync, rename and link takes 2 s more;
//   BM_FileWaits/logout      the way out of a session with one changed area of the explored map, on
//                            the same disk;
//   BM_FileWaits/chat_save   a chat tab saved while another program holds the file's lock, on a
//                            quick disk;
//   BM_FileWaits/relogin     on the slow disk, three changed areas of the explored map, the logout
//                            and at once the way back in, whose first squares read those areas
//                            back;
//   BM_FileWaits/relogin_after_screenshots  the same with three screenshots taken just before;
//   BM_FileWaits/full_folder the logout with one changed new area when the automap folder holds as
//                            many area files as it may, on the slow disk: a file makes way;
//   BM_FileWaits/leftover_aside  on the slow disk, the first square of a session in an area whose
//                            file, with a mark, a killed client left aside: it goes back;
//   BM_FileWaits/screenshot_flood  the screenshot key pressed at each of 200 frames, every sync,
//                            rename and link taking 100 ms more.
// After the trigger the loop runs for a fixed time, long enough for the slow calls to end. Counts:
//   longest_gap_ms  the longest time between two frames' ends, the trigger's frame included;
//   written_ms      from the trigger until the file was there (or the chat's answer shown, or the
//                   last picture written, or the file left aside back), -1 if it was not within the
//                   time;
//   most_mb         the most the process held in memory meanwhile, above what it held before the
//                   trigger, in MB;
//   held_mb         the same at the end, once everything is written.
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
	// What the player does at each frame after the trigger's (numbered from 1), if anything.
	std::function<void(TempFolder& folder, std::int32_t frame)> m_eachFrame{};
	// Ends the case while the folder is still there, if anything is left to end.
	std::function<void()> m_end{};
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
	double most = 0;
	double held = 0;
	for(auto _ : state)
	{
		TempFolder folder;
		for(std::int32_t frame = 0; frame < 10; ++frame)
			runFrame();
		const double before = residentBytes();
		auto last = std::chrono::steady_clock::now();
		const auto triggered = last;
		const std::function<bool()> isWritten = waitCase.m_trigger(folder);
		bool wasWritten = false;
		// At least the frame after the trigger, however long the trigger held.
		for(std::int32_t frame = 1; frame == 1 || std::chrono::steady_clock::now() - triggered < waitCase.m_watched; ++frame)
		{
			if(waitCase.m_eachFrame)
				waitCase.m_eachFrame(folder, frame);
			runFrame();
			const auto now = std::chrono::steady_clock::now();
			longestGap = std::max(longestGap, milliseconds(now - last));
			last = now;
			most = std::max(most, residentBytes() - before);
			const bool isNow = isWritten();
			if(isNow && !wasWritten)
				written = milliseconds(now - triggered);
			wasWritten = isNow;
		}
		held = residentBytes() - before;
		if(waitCase.m_end)
			waitCase.m_end();
	}
	state.counters["longest_gap_ms"] = longestGap;
	state.counters["written_ms"] = written;
	state.counters["most_mb"] = most / (1024 * 1024);
	state.counters["held_mb"] = held / (1024 * 1024);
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
		// The answer the player reads, either way, ends the save: on the status line, or in a box out
		// of the game.
		return std::function<bool()>([] {
			const std::string told = g_map.getScreenText(0).getLastText();
			return told.find("Local Chat") != std::string::npos || g_engine.findDialog(FILE_NOTICE_DIALOG_TYPE);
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

// Three areas of the explored map, far enough apart to be three files.
const Position EXPLORED[] = {Position(1000, 1000, 7), Position(1300, 1000, 7), Position(1000, 1300, 7)};

// The logout with the explored areas changed, then at once the way back in: the server describes the
// squares around the player, which brings their areas back from their files.
std::function<bool()> leaveAndComeBack(TempFolder& folder, std::int32_t screenshots)
{
	g_automapFolder = folder.path();
	for(const Position& square : EXPLORED)
		g_automap.setTile(square.x, square.y, square.z, 5, 100);
	for(std::int32_t shot = 0; shot < screenshots; ++shot)
		g_engine.saveScreenshot(SDL_strdup(folder.file("shot" + std::to_string(shot) + ".bmp").c_str()),
			SCREENSHOT_KIND_BITMAP);
	if(screenshots > 0)
		runFrame();
	g_engine.leaveGame();
	for(const Position& square : EXPLORED)
		g_automap.setTile(square.x, square.y, square.z, 6, 100);
	const std::string path = folder.file("00300307.map");
	return [path] { return isThere(path); };
}

void reloginCase(benchmark::State& state, std::int32_t screenshots)
{
	const std::string savedAutomapFolder = g_automapFolder;
	runFileWait(state, {SLOW_CALL, std::chrono::milliseconds(30000),
		[screenshots](TempFolder& folder) { return leaveAndComeBack(folder, screenshots); }, nullptr, [] {
			g_automap.clear();
			PlayerFileWrites::writeAll();
		}});
	g_automapFolder = savedAutomapFolder;
}

void BM_FileWaits_relogin(benchmark::State& state)
{
	reloginCase(state, 0);
}
BENCHMARK(BM_FileWaits_relogin)->Name("BM_FileWaits/relogin")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FileWaits_reloginAfterScreenshots(benchmark::State& state)
{
	reloginCase(state, 3);
}
BENCHMARK(BM_FileWaits_reloginAfterScreenshots)
	->Name("BM_FileWaits/relogin_after_screenshots")
	->Iterations(1)
	->Unit(benchmark::kMillisecond);

void BM_FileWaits_fullFolder(benchmark::State& state)
{
	const std::string savedAutomapFolder = g_automapFolder;
	runFileWait(state, {SLOW_CALL, std::chrono::milliseconds(10000), [](TempFolder& folder) {
		g_automapFolder = folder.path();
		// Area files of earlier runs, without marks, none of them the new area's.
		for(std::uint32_t file = 0; file < AutomapFiles::MAX_AREA_FILES; ++file)
		{
			char name[16];
			std::snprintf(name, sizeof(name), "%03u%03u%02u.map", 100 + file / 64, 100 + file % 64, 7u);
			writeWholeFile(folder.file(name), "");
		}
		g_automap.setTile(1000, 1000, 7, 5, 100);
		g_engine.leaveGame();
		const std::string path = folder.file("00300307.map");
		return std::function<bool()>([path] { return isThere(path); });
	}, nullptr, PlayerFileWrites::writeAll});
	g_automapFolder = savedAutomapFolder;
}
BENCHMARK(BM_FileWaits_fullFolder)->Name("BM_FileWaits/full_folder")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FileWaits_leftoverAside(benchmark::State& state)
{
	const std::string savedAutomapFolder = g_automapFolder;
	runFileWait(state, {SLOW_CALL, std::chrono::milliseconds(6000), [](TempFolder& folder) {
		g_automapFolder = folder.path();
		// Named with this process's id, an earlier process's.
		const std::string path = folder.file("00300307.map");
		const std::string aside = path + ".removing-" + std::to_string(getpid());
		std::vector<std::uint8_t> arrays(2 * std::size_t(AUTOMAP_AREA_SQUARES), AUTOMAP_UNEXPLORED_SPEED);
		const std::vector<std::uint8_t> file = makeAutomapAreaFile(arrays.data(), arrays.data() + AUTOMAP_AREA_SQUARES,
			MapMarks{MapMark{"kept", 1000, 1000, 1, false}});
		writeWholeFile(aside, std::string(file.begin(), file.end()));
		g_automap.setTile(1000, 1000, 7, 5, 100);
		return std::function<bool()>([path, aside] { return isThere(path) && !isThere(aside); });
	}, nullptr, [] {
		g_automap.clear();
		PlayerFileWrites::writeAll();
	}});
	g_automapFolder = savedAutomapFolder;
}
BENCHMARK(BM_FileWaits_leftoverAside)->Name("BM_FileWaits/leftover_aside")->Iterations(1)->Unit(benchmark::kMillisecond);

const std::int32_t FLOOD_PRESSES = 200;

std::string floodShot(TempFolder& folder, std::int32_t press)
{
	return folder.file("flood" + std::to_string(press) + ".bmp");
}

void BM_FileWaits_screenshotFlood(benchmark::State& state)
{
	runFileWait(state, {std::chrono::milliseconds(100), std::chrono::milliseconds(90000),
		[](TempFolder& folder) {
			g_engine.saveScreenshot(SDL_strdup(floodShot(folder, 0).c_str()), SCREENSHOT_KIND_BITMAP);
			// True at each frame that finds a picture more than the one before: the last such frame
			// is when the last picture was written. The disk takes more than a frame for each.
			auto seen = std::make_shared<std::int32_t>(0);
			return std::function<bool()>([&folder, seen] {
				std::int32_t there = 0;
				for(std::int32_t press = 0; press < FLOOD_PRESSES; ++press)
					there += isThere(floodShot(folder, press)) ? 1 : 0;
				return std::exchange(*seen, there) < there;
			});
		},
		[](TempFolder& folder, std::int32_t frame) {
			if(frame < FLOOD_PRESSES)
				g_engine.saveScreenshot(SDL_strdup(floodShot(folder, frame).c_str()), SCREENSHOT_KIND_BITMAP);
		},
		PlayerFileWrites::writeAll});
}
BENCHMARK(BM_FileWaits_screenshotFlood)->Name("BM_FileWaits/screenshot_flood")->Iterations(1)->Unit(benchmark::kMillisecond);
}
