#include "engine/Engine.h"
#include "gui/DiagnosticsConsole.h"
#include "gui/GUI_Console.h"
#include "support/EngineTestAccess.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
const std::int32_t LEFT_PRESS = 1;
const std::int32_t LEFT_RELEASE = 2;

class ClickRecorder : public ::testing::Test
{
protected:
	const std::vector<std::uint16_t>& history() const { return EngineTestAccess::getClickHistory(*m_engine); }
	// A press and its release at the point; true when either was dropped.
	bool click(std::int32_t x, std::int32_t y)
	{
		bool pressDropped = m_engine->recordMouseClick(x, y, LEFT_PRESS);
		bool releaseDropped = m_engine->recordMouseClick(x, y, LEFT_RELEASE);
		return pressDropped || releaseDropped;
	}

	std::unique_ptr<Engine> m_engine = std::make_unique<Engine>();
};
}

TEST_F(ClickRecorder, CodesKeepTheirLow16BitsAndARepeatedCodeIsNotAppended)
{
	EXPECT_FALSE(m_engine->recordMouseClick(10, 20, LEFT_PRESS));
	EXPECT_FALSE(m_engine->recordMouseClick(10, 20, LEFT_RELEASE));
	EXPECT_EQ(DiagnosticsConsole::getLines().back().m_text, "m_mouseClicksLastTen Size: 2");
	EXPECT_FALSE(m_engine->recordMouseClick(100, 50, LEFT_PRESS));
	EXPECT_FALSE(m_engine->recordMouseClick(100, 50, LEFT_PRESS));
	// 1 650 400 is 12 000 plus 25 times 65 536: the same click as the press at (10, 20).
	EXPECT_FALSE(m_engine->recordMouseClick(10, 20, LEFT_PRESS));
	EXPECT_FALSE(m_engine->recordMouseClick(1650, 4, LEFT_PRESS));
	EXPECT_EQ(history(), (std::vector<std::uint16_t>{12000, 22000, 39464, 12000}));
}

TEST_F(ClickRecorder, TheThirdRunOfTwentyEventsIsDroppedUntilANewPointIsClicked)
{
	std::vector<bool> dropped;
	for(std::int32_t round = 0; round < 3; ++round)
		for(std::int32_t point = 0; point < 10; ++point)
		{
			dropped.push_back(m_engine->recordMouseClick(20 + point, 30, LEFT_PRESS));
			dropped.push_back(m_engine->recordMouseClick(20 + point, 30, LEFT_RELEASE));
		}
	std::vector<bool> expected(60, false);
	expected[59] = true;
	EXPECT_EQ(dropped, expected);
	EXPECT_EQ(history().size(), 60u);

	// Every known click is now ignored without being recorded; a new point is handled again.
	EXPECT_TRUE(click(20, 30));
	EXPECT_TRUE(click(25, 30));
	EXPECT_EQ(history().size(), 60u);
	EXPECT_FALSE(m_engine->recordMouseClick(300, 300, LEFT_PRESS));
	EXPECT_EQ(history().size(), 61u);
}

TEST_F(ClickRecorder, NothingIsDroppedWhileTheHistoryHoldsFortyCodesOrFewer)
{
	// Two points clicked in turn repeat a run of four codes over and over.
	for(std::int32_t cycle = 0; cycle < 10; ++cycle)
	{
		EXPECT_FALSE(click(5, 5)) << cycle;
		EXPECT_FALSE(click(6, 5)) << cycle;
	}
	EXPECT_EQ(history().size(), 40u);
	EXPECT_TRUE(m_engine->recordMouseClick(5, 5, LEFT_PRESS));
}

TEST_F(ClickRecorder, TheHistoryKeepsTheLast4000Codes)
{
	// Codes x * 1000 differ in their low 16 bits for x below 8192, so no run ever repeats.
	for(std::int32_t x = 0; x <= 4000; ++x)
		ASSERT_FALSE(m_engine->recordMouseClick(x, 0, LEFT_PRESS)) << x;
	ASSERT_EQ(history().size(), 4000u);
	EXPECT_EQ(history().front(), 1000u);
	EXPECT_EQ(history().back(), std::uint16_t(4000u * 1000u));
}
