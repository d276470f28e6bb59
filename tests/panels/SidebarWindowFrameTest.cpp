#include "PanelFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/panels/SidebarWindows.h"

namespace
{
class SidebarWindowFrame : public PanelTest
{
protected:
	static GUI_PanelWindow* battle() { return window(PANEL_WINDOW_BATTLE_LIST); }
	static GUI_Container* content() { return static_cast<GUI_Container*>(battle()->findChild(1006)); }
	// The battle list's handler, reached as its buttons reach it.
	static void click(std::uint32_t eventId)
	{
		pushGuiEvent(handlerOfBattle(), eventId, 1);
		drainEvents();
	}
	static GuiEventHandler handlerOfBattle();
};

// The minimise button reports to the window's handler; its queued report names it.
GuiEventHandler SidebarWindowFrame::handlerOfBattle()
{
	GUI_Element* button = battle()->findChild(1000);
	EXPECT_NE(button, nullptr);
	// Pressing and releasing the button queues the handler with the button's event.
	const Rect& rect = button->getRect();
	button->onLButtonDown(rect.x + 1, rect.y + 1);
	button->onLButtonUp(rect.x + 1, rect.y + 1);
	SDL_Event event;
	EXPECT_EQ(SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT), 1);
	return reinterpret_cast<GuiEventHandler>(event.user.data1);
}
}

TEST_F(SidebarWindowFrame, StoredHeightsGiveTheContentHeight)
{
	const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 138}, {37, 138}, {38, 57}, {200, 219}};
	for(const auto& [stored, height] : cases)
	{
		g_engine.setSavedWindowHeight(PANEL_WINDOW_BATTLE_LIST, stored);
		toggleBattleList();
		ASSERT_NE(battle(), nullptr) << stored;
		EXPECT_EQ(battle()->getRect().h, height) << stored;
		toggleBattleList();
		EXPECT_EQ(battle(), nullptr);
	}
}

TEST_F(SidebarWindowFrame, CloseAndReopenKeepTheHeightEvenFromMinimised)
{
	g_engine.setSavedWindowHeight(PANEL_WINDOW_BATTLE_LIST, 100);
	toggleBattleList();
	GuiEventHandler handler = handlerOfBattle();
	for(int round = 0; round < 3; ++round)
	{
		toggleBattleList();
		EXPECT_EQ(g_engine.getSavedWindowHeight(PANEL_WINDOW_BATTLE_LIST), 100);
		toggleBattleList();
		EXPECT_EQ(battle()->getRect().h, 119);
	}
	// Minimised: the title row only, the content hidden; closing stores the height from before.
	handler(1000, 1);
	drainEvents();
	EXPECT_EQ(battle()->getDockedRect().h, 19);
	EXPECT_FALSE(content()->isVisible());
	handler(1001, 1);
	drainEvents();
	EXPECT_EQ(battle(), nullptr);
	EXPECT_EQ(g_engine.getSavedWindowHeight(PANEL_WINDOW_BATTLE_LIST), 100);
	toggleBattleList();
	EXPECT_EQ(battle()->getRect().h, 119);
	EXPECT_TRUE(content()->isVisible());
}

TEST_F(SidebarWindowFrame, RestoringBringsBackTheHeightAndTheContent)
{
	toggleBattleList();
	GuiEventHandler handler = handlerOfBattle();
	handler(1000, 1);
	drainEvents();
	handler(1000, 1);
	drainEvents();
	EXPECT_EQ(battle()->getDockedRect().h, 138);
	EXPECT_TRUE(content()->isVisible());
	// A new height reaches the content, less the frame.
	battle()->setSize(172, 150);
	drainEvents();
	EXPECT_EQ(content()->getRect().h, 131);
	// Events for a closed window are ignored.
	toggleBattleList();
	handler(1000, 1);
	handler(1004, 90);
	drainEvents();
	EXPECT_EQ(battle(), nullptr);
}
