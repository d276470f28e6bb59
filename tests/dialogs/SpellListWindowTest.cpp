/*
 * Tests the spell list window as a docked side panel window: opening, replacing, minimising,
 * closing and the button that opens it. The tests mostly call openSpellList and onSpellList
 * directly, then read the window back through the engine by its id. Heights are checked both on
 * the live window and in the value the engine saves when it closes.
 */
#include "SidePanelDialogFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_Icon.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/dialogs/SpellList.h"

namespace
{
const std::int32_t SPELL_LIST = 12;

class SpellListWindow : public SidePanelDialog
{
protected:
	static GUI_PanelWindow* spells() { return window(SPELL_LIST); }
	// Needs the window open, since the result of spells() is used unchecked.
	static GUI_Container* list() { return static_cast<GUI_Container*>(spells()->findChild(1006)); }
};
}

TEST_F(SpellListWindow, OpeningAgainReplacesTheWindowWithAFreshOne)
{
	ASSERT_TRUE(openSpellList());
	const std::uint64_t first = spells()->getSerial();
	EXPECT_EQ(spells()->getRect().h, 117);
	const Rect& frame = spells()->getRect();
	const Rect& area = list()->getRect();
	EXPECT_EQ(Rect(area.x - frame.x, area.y - frame.y, area.w, area.h), Rect(2, 13, 168, 98));
	EXPECT_TRUE(list()->getChildren().empty());

	onSpellList(1004, 200);
	// The list is 19 less than the window: 200 gives 181, as 117 gives 98.
	EXPECT_EQ(list()->getRect().h, 181);
	ASSERT_TRUE(openSpellList());
	EXPECT_NE(spells()->getSerial(), first);
	EXPECT_EQ(spells()->getRect().h, 117);
	// The replaced window's height was stored as it closed.
	EXPECT_EQ(g_engine.getSavedWindowHeight(SPELL_LIST), 117);
}

TEST_F(SpellListWindow, MinimisingHidesTheListAndTheCloseIconStoresTheHeight)
{
	ASSERT_TRUE(openSpellList());
	const GUI_Element* minimise = spells()->findChild(1000);
	onSpellList(1000, 1);
	drainEvents();
	// Minimised, the window shrinks to those 19 pixels without a list.
	EXPECT_EQ(spells()->getRect().h, 19);
	EXPECT_FALSE(list()->isVisible());
	// The button keeps its picture and has no id of its own.
	EXPECT_EQ(minimise, nullptr);
	onSpellList(1000, 1);
	drainEvents();
	EXPECT_EQ(spells()->getRect().h, 117);
	EXPECT_TRUE(list()->isVisible());
	EXPECT_EQ(list()->getRect().h, 98);

	onSpellList(1000, 1);
	onSpellList(1001, 1);
	EXPECT_EQ(spells(), nullptr);
	// Closed while minimised: the height from before.
	EXPECT_EQ(g_engine.getSavedWindowHeight(SPELL_LIST), 117);
	// Events that arrive after the window has closed must do nothing and send nothing.
	for(std::uint32_t event : {1000u, 1001u, 1002u, 1004u})
		onSpellList(event, 1);
	EXPECT_TRUE(takeSent().empty());
}

TEST_F(SpellListWindow, NoSidePanelMeansNoWindow)
{
	g_engine.leaveGame();
	EXPECT_FALSE(openSpellList());
	EXPECT_EQ(spells(), nullptr);
}

TEST_F(SpellListWindow, TheControlButtonsSpellListButtonOpensIt)
{
	const std::uint32_t version = g_clientVersion;
	// Entered anew at a version whose control buttons have the spell list button.
	g_engine.leaveGame();
	g_clientVersion = 1140;
	g_engine.enterGame();
	const GUI_PanelWindow* buttons = window(5);
	ASSERT_NE(buttons, nullptr);
	// Aims 18 right and 35 down from the window's corner, 10 pixels inside the button on both
	// axes.
	click(buttons->getRect().x + 8 + 10, buttons->getRect().y + 25 + 10);
	EXPECT_NE(spells(), nullptr);
	g_clientVersion = version;
}
