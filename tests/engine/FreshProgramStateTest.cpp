#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Chat.h"

#include <gtest/gtest.h>

// The first test changes what the program keeps between tests, as tests do by hand; the second,
// written after it (and so run after it in the written order), finds the program as it starts.
// Shuffled, the second may run first, and then holds trivially.
TEST(FreshProgramState, ATestChangesTheProgramsState)
{
	g_tickStamp = 100000;
	g_engine.setShowFps(false);
	g_engine.setConsoleHeight(333);
	g_clientVersion = 1250;
	g_chat.setInputText("left behind");
	SUCCEED();
}

TEST(FreshProgramState, TheNextTestFindsTheProgramAsItStarts)
{
	const Engine fresh;
	EXPECT_EQ(g_tickStamp, 0u);
	EXPECT_EQ(g_engine.getShowFps(), fresh.getShowFps());
	EXPECT_EQ(g_engine.getConsoleHeight(), fresh.getConsoleHeight());
	EXPECT_EQ(g_clientVersion, 772u);
	EXPECT_EQ(g_chat.getInputText(), "");
}
