#include "engine/CarriedKeys.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/KeyRepeat.h"
#include "engine/TextInputThrottle.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "support/TempFolder.h"
#include "world/Automap.h"
#include "world/Map.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// The first test changes what the program keeps between tests, as tests do by hand; the second,
// written after it, finds the program as it starts. Alone or first, the second holds trivially, and
// no part of a program that the test command runs holds two tests written one after the other: the
// third runs the two in their order, in one process of their own.
TEST(FreshProgramState, ATestChangesTheProgramsState)
{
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
	// This program once more, whole and in written order, with only the two tests.
	std::vector<std::string> environment;
	for(char** entry = environ; *entry; ++entry)
	{
		const std::string text = *entry;
		if(text.rfind("GTEST_", 0) != 0)
			environment.push_back(text);
	}
	std::vector<std::string> arguments = {"/proc/self/exe",
		"--gtest_filter=FreshProgramState.ATestChangesTheProgramsState:FreshProgramState.TheNextTestFindsTheProgramAsItStarts"};
	std::vector<char*> argv;
	for(std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);
	std::vector<char*> envp;
	for(std::string& variable : environment)
		envp.push_back(variable.data());
	envp.push_back(nullptr);

	TempFolder folder;
	const std::string output = folder.file("output.txt");
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	posix_spawn_file_actions_adddup2(&actions, 1, 2);
	pid_t child = 0;
	const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	ASSERT_EQ(spawned, 0);
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	const std::string printed = readWholeFile(output);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;
	EXPECT_NE(printed.find("[  PASSED  ] 2 tests."), std::string::npos) << printed;
}
