#include "engine/CarriedKeys.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/KeyRepeat.h"
#include "engine/TextInputThrottle.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "support/TempFolder.h"
#include "support/TestAnew.h"
#include "tools/make_assets/DemoAssets.h"
#include "world/Automap.h"
#include "world/ClassicThingTypeFile.h"
#include "world/Map.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

// The first test changes what the program keeps between tests, as tests do by hand; the second,
// written after it, finds the program as it starts. Alone or first, the second holds trivially, and
// no part of a program that the test command runs holds two tests written one after the other: the
// third runs the two in their order, in one process of their own.
TEST(FreshProgramState, ATestChangesTheProgramsState)
{
	// The data files of a login, which the program keeps while the version stays.
	TempFolder folder;
	std::string error;
	ASSERT_TRUE(writeDemoAssets(folder.path(), 772, error)) << error;
	ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(folder.file("Data.bin")));
	ASSERT_TRUE(loadThingTypes(g_thingTypes, folder.file("Data3.bin")));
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
	SUCCEED();
}

TEST(FreshProgramState, TheNextTestFindsTheProgramAsItStarts)
{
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
