#include "engine/CarriedKeys.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/KeyRepeat.h"
#include "engine/TextInputThrottle.h"
#include "foundation/PlayerFileWrites.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "support/Patience.h"
#include "support/TempFolder.h"
#include "support/TestAnew.h"
#include "tools/make_assets/DemoAssets.h"
#include "ui/panels/BattleList.h"
#include "world/Automap.h"
#include "world/ClassicThingTypeFile.h"
#include "world/Creature.h"
#include "world/GameDataLoading.h"
#include "world/Map.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

// The first test changes what the program keeps between tests, as tests do by hand; the second,
// written after it, finds the program as it starts. Alone or first, the second holds trivially, and
// no part of a program that the test command runs holds two tests written one after the other: the
// third runs the two in their order, in one process of their own.
namespace
{
// What became of the first test's read of the data files, which goes on until it is stopped.
enum class HeldRead
{
	NONE,
	HELD,
	STOPPED,
	// The tests' patience ran out before the stop came.
	NEVER_STOPPED,
	// Read on the test's own thread, the frames': holding it would hold the test for good.
	IN_THE_FRAME,
};
std::atomic<HeldRead> g_heldRead{HeldRead::NONE};
}

TEST(FreshProgramState, ATestChangesTheProgramsState)
{
	{
		// The data files of a login, which the program keeps while the version stays. The folder
		// goes before the write below is handed over, which its going would write and tell.
		TempFolder folder;
		std::string error;
		ASSERT_TRUE(writeDemoAssets(folder.path(), 772, error)) << error;
		ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(folder.file("Data.bin")));
		ASSERT_TRUE(loadThingTypes(g_thingTypes, folder.file("Data3.bin")));
	}
	g_tickStamp = 100000;
	g_engine.setShowFps(false);
	g_engine.setConsoleHeight(333);
	g_clientVersion = 1250;
	g_chat.setInputText("left behind");
	g_game.setPlayerId(77);
	g_automap.setZoom(7);
	g_automap.setCenterPosition(Position(1000, 1000, 7));
	g_map.setCenterPosition(Position(1000, 1000, 7));
	g_keyRepeat.onKeyPressed(SDLK_a, 0);
	g_carriedKeys.onLetGo(SDLK_a);
	// Typed faster than anyone types, until a moment before 1040.
	for(TickStamp time = 1000; time < 1040; ++time)
		g_textInputThrottle.accept(time);
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
	// A write whose outcome a later frame tells.
	PlayerFileWrites::handOver(
		{std::string(), [] { return PlayerFileWrites::Tell([] { g_chat.setInputText("told late"); }); }});
	// A read of the data files for a login, under way until it is stopped.
	const std::thread::id framesThread = std::this_thread::get_id();
	const GameDataLoading::Reader reader = GameDataLoading::setReader(
		[framesThread](const GameDataRequest&, GameDataRead&, const std::atomic<bool>& stop) {
			if(std::this_thread::get_id() == framesThread)
			{
				g_heldRead = HeldRead::IN_THE_FRAME;
				return;
			}
			g_heldRead = HeldRead::HELD;
			const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PATIENCE_MS);
			while(!stop && std::chrono::steady_clock::now() < until)
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			g_heldRead = stop ? HeldRead::STOPPED : HeldRead::NEVER_STOPPED;
		});
	GameDataLoading::load(GameDataLoading::Done());
	GameDataLoading::setReader(reader);
	ASSERT_NE(g_heldRead.load(), HeldRead::IN_THE_FRAME) << "the data files were read in the frame";
	// A creature of the player's party on the map.
	auto* member = new Creature();
	member->setPartyShield(3);
	g_map.addCreature(77, member);
	ASSERT_EQ(getBattleRows(true).size(), 1u);
	SUCCEED();
}

TEST(FreshProgramState, TheNextTestFindsTheProgramAsItStarts)
{
	// As the first frame would: nothing an earlier test handed over is told to this one.
	PlayerFileWrites::tellWritten();
	const Engine engine;
	const Automap automap;
	EXPECT_EQ(g_tickStamp, 0u);
	EXPECT_EQ(g_engine.getShowFps(), engine.getShowFps());
	EXPECT_EQ(g_engine.getConsoleHeight(), engine.getConsoleHeight());
	EXPECT_EQ(g_clientVersion, 772u);
	EXPECT_FALSE(g_spriteCatalog.isLoaded());
	EXPECT_FALSE(g_thingTypes.isLoaded());
	EXPECT_EQ(g_chat.getInputText(), "");
	EXPECT_EQ(g_game.getPlayerId(), 0u);
	EXPECT_EQ(g_automap.getZoom(), automap.getZoom());
	EXPECT_EQ(g_automap.getCenterPosition(), automap.getCenterPosition());
	EXPECT_EQ(g_map.getCenterPosition(), Position());
	EXPECT_TRUE(getBattleRows(true).empty());
	EXPECT_FALSE(GameDataLoading::isLoading());
	// A read an earlier test left is stopped as this test starts, and ends with its stop.
	EXPECT_NE(g_heldRead.load(), HeldRead::HELD) << "the earlier test's read was let go without ending";
	EXPECT_NE(g_heldRead.load(), HeldRead::NEVER_STOPPED) << "the earlier test's read was never stopped";
	EXPECT_FALSE(g_keyRepeat.m_held);
	SDL_KeyboardEvent press = {};
	press.keysym.sym = SDLK_a;
	EXPECT_FALSE(g_carriedKeys.holdBack(press));
	EXPECT_TRUE(g_textInputThrottle.accept(1040));
	EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
	EXPECT_EQ(SDL_GetHint(SDL_HINT_VIDEODRIVER), nullptr);
}

TEST(FreshProgramState, TheTwoTestsAbovePassInTheirOrderInOneProcess)
{
	const TestAnewEnd end = runTestsAnew(
		"FreshProgramState.ATestChangesTheProgramsState:FreshProgramState.TheNextTestFindsTheProgramAsItStarts");
	EXPECT_EQ(end.m_status, 0) << end.m_printed;
	EXPECT_NE(end.m_printed.find("[  PASSED  ] 2 tests."), std::string::npos) << end.m_printed;
}
