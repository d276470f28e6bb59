#include "engine/CarriedKeys.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/KeyRepeat.h"
#include "engine/TextInputThrottle.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "support/Patience.h"
#include "world/Automap.h"
#include "world/GameDataLoading.h"
#include "world/Map.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <chrono>
#include <gtest/gtest.h>
#include <new>

// Every test starts as the program starts, whatever the tests before it did to the program's state:
// the frame clock at 0; a fresh engine (not the settings a window's set-up read from an earlier
// test's file, nor its boxes, nor SDL started), game, chat, map (not the moment of its last sweep)
// and explored map (not a save failure still to tell); keys neither held nor typed fast; and the
// client version the program begins with. What earlier tests handed over to be written is written
// and told first, to their state, which then goes; a read of data files still under way is stopped
// and dropped, and the data files a login loaded go. Linked into every test program, so that no
// test has to remember to put back what it changed: one that did not failed whichever test came
// after it, in some orders only. A death test's child starts the program afresh too, as a new
// process that runs only that test: a copy of this one would hold what earlier tests and repeats
// left (a library's memory the leak check at its end counts), and under ThreadSanitizer no copy of
// a process whose threads have started may start threads of its own.
namespace
{
// For the program's objects that are neither copied nor moved: made anew in their place.
template<typename Global>
void makeAnew(Global& global)
{
	global.~Global();
	new(&global) Global();
}

class FreshProgramState : public ::testing::EmptyTestEventListener
{
	void OnTestProgramStart(const ::testing::UnitTest&) override
	{
		m_clientVersion = g_clientVersion;
	}

	void OnTestStart(const ::testing::TestInfo&) override
	{
		// Its going writes what earlier tests handed over, and tells it to their state.
		makeAnew(g_automap);
		// A read that does not end with its stop is let go once the tests' patience runs out: the
		// tests after it go on, and the test that reads what became of it fails.
		GameDataLoading::finish(std::chrono::steady_clock::now() + std::chrono::milliseconds(PATIENCE_MS));
		g_spriteCatalog.unload();
		g_thingTypes.unload();
		makeAnew(g_engine);
		// With its windows gone, SDL goes too, and its hints with it: a test that started SDL's video
		// (or any part of SDL) and left it running made the next test's start of it keep the earlier
		// driver, whatever that test asked for.
		SDL_Quit();
		g_game = Game();
		g_chat = Chat();
		// Its creatures leave the battle list with it.
		g_map.reset();
		makeAnew(g_map);
		g_keyRepeat = KeyRepeat();
		g_carriedKeys = CarriedKeys();
		g_textInputThrottle = TextInputThrottle();
		g_clientVersion = m_clientVersion;
		g_tickStamp = 0;
	}

	std::uint32_t m_clientVersion = 0;
};

// Set where the death test's child, which hears no test's start, sets it too.
class DeathTestsInANewProcess : public ::testing::Environment
{
	void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

const bool s_listening = [] {
	::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramState);
	::testing::AddGlobalTestEnvironment(new DeathTestsInANewProcess);
	return true;
}();
}
