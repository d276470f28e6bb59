#include "engine/Globals.h"

#include <gtest/gtest.h>

// Every test starts where the program starts: at frame clock 0. Many tests set the clock by hand,
// and one that ran before would otherwise leave its moment to whichever test comes next, which
// then stamps what it makes at that moment and, once its frames take SDL's own clock, sees time run
// backwards (a step that started "later" never ends). Linked into every test program, so that no
// test has to remember to put the clock back.
namespace
{
class FreshFrameClock : public ::testing::EmptyTestEventListener
{
	void OnTestStart(const ::testing::TestInfo&) override
	{
		g_tickStamp = 0;
	}
};

const bool s_listening = [] {
	::testing::UnitTest::GetInstance()->listeners().Append(new FreshFrameClock);
	return true;
}();
}
