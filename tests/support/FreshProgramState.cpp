#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/PlayerFileWrites.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "world/Automap.h"
#include "world/GameDataLoading.h"

#include <gtest/gtest.h>
#include <new>

// Every test starts as the program starts, whatever the tests before it did to the program's state:
// the frame clock at 0; a fresh engine (not the settings a window's set-up read from an earlier
// test's file, nor its boxes), game, chat and explored map (not a save failure still to tell); and
// the client version the program begins with. What earlier tests handed over to be written is
// written and told first, to their state, which then goes; a read of data files still under way is
// stopped and dropped. Linked into every test program, so that
// no test has to remember to put back what it changed: one that did not failed whichever test came
// after it, in some orders only.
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
		makeAnew(g_automap);
		PlayerFileWrites::writeAll();
		GameDataLoading::finish();
		makeAnew(g_engine);
		g_game = Game();
		g_chat = Chat();
		g_clientVersion = m_clientVersion;
		g_tickStamp = 0;
	}

	std::uint32_t m_clientVersion = 0;
};

const bool s_listening = [] {
	::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramState);
	return true;
}();
}
