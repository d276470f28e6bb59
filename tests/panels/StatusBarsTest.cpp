/*
 * Checks the health and mana bars of the status panel: how a percentage becomes a fill width,
 * which values a stats change refreshes, and how the highlight comes and goes. Apart from the pure
 * width calculation, the tests enter the game first, because that is when the panel window they
 * read exists. They then change g_game and call the update or build function themselves.
 */
#include "support/InGameFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "game/Game.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/panels/GUI_StatusBar.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/StatusBars.h"

#include <string>

namespace
{
class StatusBars : public InGameTest
{
protected:
	// The bars are built from the session's values, which an earlier test of the program may have left.
	void SetUp() override
	{
		InGameTest::SetUp();
		g_game.setHealth(0, 0);
		g_game.setMana(0, 0);
	}

	void TearDown() override
	{
		g_game.setHealth(0, 0);
		g_game.setMana(0, 0);
		// Setting the values to zero can itself leave change marks, so these are cleared after it.
		g_game.clearStatChanges();
		InGameTest::TearDown();
	}

	// Dereferences the search result unchecked, so it may be used only after enterGame().
	static GUI_PanelWindow& window() { return *g_engine.findPanelWindow(PANEL_WINDOW_STATUS_BARS); }
	static std::int32_t fill(std::int32_t barId)
	{
		return static_cast<GUI_StatusBar*>(window().findChild(barId))->getFillWidth();
	}
	static std::string label(std::int32_t labelId)
	{
		return static_cast<GUI_Label*>(window().findChild(labelId))->getText();
	}
};

const std::int32_t HEALTH_BAR = 1001;
const std::int32_t HEALTH_LABEL = 1002;
const std::int32_t MANA_BAR = 1004;
const std::int32_t MANA_LABEL = 1005;
// This child is there only while the highlight is shown.
const std::int32_t FLASH = 1000;
}

TEST_F(StatusBars, FillWidthsDropTheRemainderAndStopAtFull)
{
	// A full bar is 90 px: 99 percent gives 89.1, so 89, and 1 percent gives 0.9, so 0.
	const std::pair<std::uint8_t, std::int32_t> cases[] = {{100, 90}, {50, 45}, {99, 89}, {1, 0}, {0, 0}, {24, 21},
		{200, 90}, {255, 90}};
	for(const auto& [percent, width] : cases)
		EXPECT_EQ(GUI_StatusBar::fillWidthFor(percent), width) << int(percent);
}

TEST_F(StatusBars, AStatsMessageUpdatesOnlyTheValuesItChanged)
{
	g_engine.enterGame();
	g_game.clearStatChanges();
	g_game.setHealth(37, 150);
	updateStatusBars();
	// The remainder is dropped twice: 37 of 150 is 24 percent, and 24 percent of 90 px is 21.
	// Computed in one step it would be 22.
	EXPECT_EQ(fill(HEALTH_BAR), 21);
	EXPECT_EQ(label(HEALTH_LABEL), "37");
	// The mana bar keeps the values it was built with.
	EXPECT_EQ(label(MANA_LABEL), "0");
	g_game.clearStatChanges();
	g_game.setMana(10, 20);
	g_game.setHealth(0, 150);
	// Discards the marks of the two changes above, so the game holds 0 health while the panel must
	// go on showing 37.
	g_game.clearStatChanges();
	g_game.setMana(5, 20);
	updateStatusBars();
	EXPECT_EQ(label(HEALTH_LABEL), "37") << "health did not change in this message";
	EXPECT_EQ(fill(MANA_BAR), 22);
	EXPECT_EQ(label(MANA_LABEL), "5");
}

TEST_F(StatusBars, RebuildingKeepsTheWindowAndRemovesTheHighlight)
{
	g_engine.enterGame();
	GUI_PanelWindow* before = &window();
	// Flashing twice must not leave a second highlight behind after the rebuild.
	flashStatusBars();
	flashStatusBars();
	ASSERT_NE(window().findChild(FLASH), nullptr);
	// No update follows this: the build itself has to read the current values.
	g_game.setHealth(75, 100);
	buildStatusBars();
	EXPECT_EQ(&window(), before);
	EXPECT_EQ(window().findChild(FLASH), nullptr);
	EXPECT_EQ(fill(HEALTH_BAR), 67);
	EXPECT_EQ(label(HEALTH_LABEL), "75");
}

TEST_F(StatusBars, TheHighlightsEndRemovesItOnceHoweverOftenItIsReported)
{
	g_engine.enterGame();
	flashStatusBars();
	onStatusBarsPanel(1000, 1);
	// The second report finds no highlight and must leave the bars alone.
	onStatusBarsPanel(1000, 1);
	EXPECT_EQ(window().findChild(FLASH), nullptr);
	EXPECT_NE(window().findChild(HEALTH_BAR), nullptr);
}
