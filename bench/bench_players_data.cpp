#include "BenchClocks.h"
#include "BenchScreen.h"
#include "InChild.h"
#include "ResidentBytes.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Program.h"
#include "game/Game.h"
#include "gui/GUI_Window.h"
#include "net/Connection.h"
#include "support/KeyEvents.h"
#include "support/ScriptedPeer.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/LoginDialog.h"
#include "world/Creature.h"
#include "world/Map.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>

// The way into the game with data files of the size players have against the demo set, in the same
// run: the asset tool's counts for a set as large as the players' (at 772 the format's 65,535
// sprites, at 1098 250,277 sprites, each with 35,000 more item types; at 1250 3,003 sprite sheets),
// on the software back end at 1280 x 720 (SDL's dummy driver), with the scripted login and game
// servers. A player types the account and password, presses Ok, Enter on the message of the day and
// on the character list, and stands in the world; the frames go on for a second there. Each set is
// logged in within a process of its own, a copy of the benchmark program made before the screen
// starts, so that each holds exactly what its way in loaded. Counters:
//   demo_longest_ms, big_longest_ms  the longest time between two frames' ends from Ok until the
//                                    second in the world is over (the player's presses made
//                                    between two frames count to the frame after them), wall clock;
//   longest_per_demo                 the big set's longest against the demo set's;
//   big_longest_per_50ms             the big set's longest against the 50 ms a frame may take;
//   demo_game_mb, big_game_mb        the process's resident memory after the second in the world;
//   memory_per_demo                  the big set's memory against the demo set's;
//   big_entered_ms                   from Ok until the player stands in the world.
// BM_LoginOnEachBackEnd takes the same way in with one set on every back end, each in a process of its
// own, at the same window size (the GPU back ends in an X window, Direct3D on the project's layer):
// no frame of it may hold longer on one back end than on another, whatever each back end keeps of
// the data files it had before. Counters, for each back end that starts (software, opengl,
// opengl_core, vulkan, direct3d9, direct3d11):
//   <back end>_longest_ms            the longest time between two frames from Ok until the second in
//                                    the world is over, as above;
//   <back end>_per_software          that against the software back end's in the same run;
//   <back end>_per_bound             that against the larger of 250 ms and twice the software back
//                                    end's, which no back end should pass;
//   <back end>_to_list_ms            the longest from Ok until the character list shows, where the
//                                    data files read for the login become the program's.
namespace
{
const std::int32_t WIDTH = 1280;
const std::int32_t HEIGHT = 720;
// Long enough for a slow disk and the sanitizers' build; a way in that takes longer fails.
const double ENTER_LIMIT_MS = 120000;
const double IN_GAME_MS = 1000;

struct Figures
{
	bool entered = false;
	double longestMs = 0;
	// The longest until the character list shows.
	double longestToListMs = 0;
	double enteredMs = 0;
	double residentBytes = 0;
};

bool isCurrentDialog(std::int32_t type)
{
	return g_engine.getCurrentDialog() && g_engine.getCurrentDialog()->getDialogType() == type;
}

// The key pressed in the current dialog, as the player's keyboard gives it.
void pressInDialog(SDL_Keycode key)
{
	g_engine.getCurrentDialog()->onKeyDown(keyDown(key));
}

void typeInDialog(const std::string& text)
{
	for(char character : text)
	{
		const char typed[2] = {character, 0};
		g_engine.getCurrentDialog()->onTextInput(typed);
	}
}

bool standsInTheWorld()
{
	const Creature* player = g_map.getLocalPlayer();
	return g_engine.isInGame() && player && g_map.getTile(player->getPosition());
}

// The servers and the way in from the login dialog, timed; the servers gone once the connection
// closed.
Figures enterTheWorld(std::uint32_t version, const std::string& folder)
{
	Figures figures;
	ScriptedPeer game("game_server.py", "--version " + std::to_string(version) + " --seconds 300 --logins 1");
	ScriptedPeer login("login_server.py", "--version " + std::to_string(version) + " --world-port " +
		std::to_string(game.port()) + " --seconds 300 --logins 1");
	if(game.port() == 0 || login.port() == 0)
		return figures;
	g_programFolder = folder;
	g_engine.setLoginHost("127.0.0.1");
	g_engine.setLoginPort(std::to_string(login.port()));
	g_engine.setLastMotd(0);
	openLoginDialog();
	for(int frame = 0; frame < 10; ++frame)
		runFrame();
	typeInDialog(version < 830 ? "1234567" : version >= 1250 ? "tester@example.org" : "tester");
	pressInDialog(SDLK_TAB);
	typeInDialog("secret");
	runFrame();
	const double ok = wallMilliseconds();
	double last = ok;
	bool listShown = false;
	pressInDialog(SDLK_RETURN);
	while(wallMilliseconds() - ok < ENTER_LIMIT_MS)
	{
		runFrame();
		const double now = wallMilliseconds();
		figures.longestMs = std::max(figures.longestMs, now - last);
		last = now;
		if(!listShown)
		{
			figures.longestToListMs = figures.longestMs;
			listShown = isCurrentDialog(CHARACTER_LIST_DIALOG_TYPE);
		}
		if(figures.entered)
		{
			if(now - ok - figures.enteredMs >= IN_GAME_MS)
				break;
		}
		else if(standsInTheWorld())
		{
			figures.entered = true;
			figures.enteredMs = now - ok;
		}
		else if(isCurrentDialog(MOTD_DIALOG_TYPE) || isCurrentDialog(CHARACTER_LIST_DIALOG_TYPE))
			pressInDialog(SDLK_RETURN);
	}
	figures.residentBytes = residentBytes();
	// The game server stops once it sees the connection close, the login server after its login.
	g_engine.closeConnection();
	return figures;
}

// In the child: the screen, then the way in. The screen brings the demo's pictures and fonts, and
// the back end's caches hold its sprites, as those of a client that logged in before; the sprites
// and thing types are read by the login, from the set's folder.
void measure(benchmark::State& state, std::uint8_t rendererId, std::uint32_t version, const std::string& folder,
	const std::function<void(const Figures&)>& report)
{
	BenchScreen screen(state, rendererId, WIDTH, HEIGHT, BenchAssets::demo(version));
	if(!screen.isReady())
		return;
	g_spriteCatalog.unload();
	g_thingTypes.unload();
	report(enterTheWorld(version, folder));
}

// Writes the set in a process of its own, so that what writing it took stays out of the copies
// that log in.
bool writeSet(const std::string& folder, std::uint32_t version, const AssetScale& scale)
{
	return measuredInChild<bool>([&](const auto& report) {
		std::string error;
		const bool written = writeDemoAssets(folder, version, error, scale);
		if(!written)
			std::fprintf(stderr, "%s\n", error.c_str());
		report(written);
	});
}

void BM_PlayersData(benchmark::State& state, std::uint32_t version, AssetScale scale)
{
	// The scripted servers lie in the source folder's tests.
	setenv("QUELLMARK_TEST_SOURCE_DIR", QUELLMARK_TESTS_FOLDER, 0);
	TempFolder demoSet, bigSet;
	if(!writeSet(demoSet.path(), version, {}) || !writeSet(bigSet.path(), version, scale))
	{
		state.SkipWithError("a set could not be written");
		return;
	}
	Figures demo, big;
	for(auto _ : state)
	{
		demo = measuredInChild<Figures>(
			[&](const auto& report) { measure(state, RENDERER_SOFTWARE, version, demoSet.path(), report); });
		big = measuredInChild<Figures>(
			[&](const auto& report) { measure(state, RENDERER_SOFTWARE, version, bigSet.path(), report); });
	}
	if(!demo.entered || !big.entered)
	{
		state.SkipWithError("a way into the world did not reach it (the reasons are on standard error)");
		return;
	}
	state.counters["demo_longest_ms"] = demo.longestMs;
	state.counters["big_longest_ms"] = big.longestMs;
	state.counters["longest_per_demo"] = big.longestMs / demo.longestMs;
	state.counters["big_longest_per_50ms"] = big.longestMs / 50.0;
	state.counters["demo_game_mb"] = demo.residentBytes / 1e6;
	state.counters["big_game_mb"] = big.residentBytes / 1e6;
	state.counters["memory_per_demo"] = big.residentBytes / demo.residentBytes;
	state.counters["big_entered_ms"] = big.enteredMs;
}

struct BackEnd
{
	const char* name;
	std::uint8_t rendererId;
};
const BackEnd BACK_ENDS[] = {{"software", RENDERER_SOFTWARE}, {"opengl", RENDERER_OPENGL_LEGACY},
	{"opengl_core", RENDERER_OPENGL_CORE}, {"vulkan", RENDERER_VULKAN}, {"direct3d9", RENDERER_DIRECT3D9},
	{"direct3d11", RENDERER_DIRECT3D11}};
// The longest frame no back end's way in should pass, as a share of the software back end's.
const double BOUND_PER_SOFTWARE = 2.0;
const double LEAST_BOUND_MS = 250.0;

void BM_LoginOnEachBackEnd(benchmark::State& state, std::uint32_t version, AssetScale scale)
{
	setenv("QUELLMARK_TEST_SOURCE_DIR", QUELLMARK_TESTS_FOLDER, 0);
	TempFolder set;
	if(!writeSet(set.path(), version, scale))
	{
		state.SkipWithError("the set could not be written");
		return;
	}
	Figures figures[std::size(BACK_ENDS)];
	for(auto _ : state)
		for(std::size_t backEnd = 0; backEnd < std::size(BACK_ENDS); ++backEnd)
			figures[backEnd] = measuredInChild<Figures>([&](const auto& report) {
				measure(state, BACK_ENDS[backEnd].rendererId, version, set.path(), report);
			});
	const double software = figures[0].longestMs;
	if(!figures[0].entered)
	{
		state.SkipWithError("the software back end's way in did not reach the world");
		return;
	}
	for(std::size_t backEnd = 0; backEnd < std::size(BACK_ENDS); ++backEnd)
	{
		// A back end that does not start here, or whose way in did not reach the world, has no figures.
		if(!figures[backEnd].entered)
			continue;
		const std::string name = BACK_ENDS[backEnd].name;
		const double longest = figures[backEnd].longestMs;
		state.counters[name + "_longest_ms"] = longest;
		state.counters[name + "_to_list_ms"] = figures[backEnd].longestToListMs;
		if(backEnd == 0)
			continue;
		state.counters[name + "_per_software"] = longest / software;
		state.counters[name + "_per_bound"] = longest / std::max(LEAST_BOUND_MS, BOUND_PER_SOFTWARE * software);
	}
}

BENCHMARK_CAPTURE(BM_PlayersData, 772, 772u, AssetScale{65535, 35000, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayersData, 1098, 1098u, AssetScale{250277, 35000, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayersData, 1250, 1250u, AssetScale{0, 35000, 3003})->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_LoginOnEachBackEnd, 772, 772u, AssetScale{})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoginOnEachBackEnd, 1098, 1098u, AssetScale{250277, 35000, 0})
	->Iterations(1)
	->Unit(benchmark::kMillisecond);
}
