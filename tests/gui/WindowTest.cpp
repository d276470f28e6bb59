/*
 * Checks how a dialog window routes keys, presses, moves and releases to its children, and how the
 * engine places, drags and queues dialogs. Input enters through the engine or pressKey, and
 * ProbeWidget children write what reaches them to the shared m_log, which the tests compare line
 * by line. Adding a child can already change the focus and log it, so tests that compare the whole
 * log clear it after their setup.
 */
#include "GuiFixture.h"

#include "engine/Engine.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Window.h"

#include <algorithm>

namespace
{
const std::int32_t DIALOG_TYPE = 5;

class WindowTest : public GuiTest
{
protected:
	// A 200 x 150 dialog shown centred in the 800 x 600 engine window, at (300, 225).
	GUI_Window* showWindow(std::int32_t dialogType = DIALOG_TYPE, std::int32_t width = 200, std::int32_t height = 150)
	{
		auto* window = new GUI_Window(Rect(0, 0, width, height), "Test", dialogType, DialogOwner::Program);
		g_engine.showDialog(window, true);
		return window;
	}
	// The rectangle is relative to the window's corner, while events are logged in engine
	// coordinates: with the window at (300, 225), a probe at (10, 30) covers 310 to 360 across and
	// 255 to 275 down.
	ProbeWidget* addProbe(GUI_Window* window, std::int32_t id, const Rect& rect = Rect(10, 30, 50, 20),
		bool interactive = true)
	{
		auto* probe = new ProbeWidget(rect, id, m_log, interactive);
		window->addChild(probe);
		return probe;
	}
	std::int32_t focusedId(GUI_Window* window)
	{
		return window->getFocus() ? window->getFocus()->getId() : -1;
	}
	// Looks for the exact line anywhere in the log; order and repetition don't matter.
	bool logged(const std::string& line) const
	{
		return std::find(m_log.begin(), m_log.end(), line) != m_log.end();
	}
};

struct TabCase
{
	const char* name;
	std::vector<std::int32_t> ids;
	std::int32_t focusFirst; // -1: the focus the window took by itself
	std::vector<std::int32_t> focusAfterEachTab;
};

TEST_F(WindowTest, TabWalksTheTextFieldsAndWrapsAtTheFirstGap)
{
	// Tab goes to the next higher id, else to 3000, else nowhere. In the first case 3000 leads to
	// 3001, the missing 3002 sends the focus back to 3000, and 3003 is never reached.
	const TabCase cases[] = {
		{"fields with a gap", {3000, 3001, 3003}, -1, {3001, 3000, 3001}},
		{"focus outside the field range", {3000, 3001, 17}, 17, {3000, 3001}},
		{"focus on the last field", {3000, 3001, 3002}, 3002, {3000}},
		{"no first field and no successor", {3001, 17}, 3001, {3001, 3001}},
		{"no first field and no focus", {3001, 17}, -1, {-1}},
	};
	for(const TabCase& test : cases)
	{
		SCOPED_TRACE(test.name);
		GUI_Window* window = showWindow();
		// The probes share one rectangle and are not interactive, so only their ids can decide the
		// order.
		for(std::int32_t id : test.ids)
			addProbe(window, id, Rect(0, 20, 10, 10), false);
		if(test.focusFirst != -1)
			window->setFocus(window->findChild(test.focusFirst));
		for(std::int32_t expected : test.focusAfterEachTab)
		{
			pressKey(SDLK_TAB);
			EXPECT_EQ(focusedId(window), expected);
		}
		// 9 is SDLK_TAB: the window uses up a plain Tab, and the field does not see it.
		EXPECT_FALSE(logged("3000 key 9 0"));
		g_engine.closeDialog(window);
	}
}

TEST_F(WindowTest, TheFieldWithTheFirstIdTakesTheFocusWhenAdded)
{
	GUI_Window* window = showWindow();
	addProbe(window, 17);
	EXPECT_EQ(window->getFocus(), nullptr);
	addProbe(window, 3000);
	EXPECT_EQ(focusedId(window), 3000);
	EXPECT_TRUE(window->getFocus()->isActive());
}

TEST_F(WindowTest, KeysWithModifiersGoToTheFocusedChild)
{
	GUI_Window* window = showWindow();
	addProbe(window, 3000);
	addProbe(window, 3001);
	addProbe(window, 2000);
	addProbe(window, 2001);
	// Without modifiers these keys would move the focus to 3001 or press 2000 or 2001. Comparing
	// the whole log shows that the focused child alone hears of them.
	const std::pair<SDL_Keycode, std::uint16_t> keys[] = {
		{SDLK_TAB, 0x3}, {SDLK_RETURN, 0xC0}, {SDLK_ESCAPE, 0x300}, {SDLK_KP_ENTER, 0xC00}};
	for(const auto& key : keys)
	{
		m_log.clear();
		pressKey(key.first, key.second);
		EXPECT_EQ(m_log, std::vector<std::string>{"3000 key " + std::to_string(key.first) + " " +
			std::to_string(key.second)});
		EXPECT_EQ(focusedId(window), 3000);
	}
}

TEST_F(WindowTest, ALookUpByIdFindsTheChildOnlyWhenItHasTheAskedType)
{
	GUI_Window* window = showWindow();
	auto* button = new GUI_Button(Rect(10, 60, 43, 20), "Ok", 7, "");
	window->addChild(button);
	ProbeWidget* probe = addProbe(window, 8);
	EXPECT_EQ(window->findChildAs<GUI_Button>(7), button);
	EXPECT_EQ(window->findChildAs<ProbeWidget>(8), probe);
	// Id 8 exists but is a probe, so asking for a button gives null instead of a wrongly cast
	// pointer, the same answer as for the unused id 9.
	EXPECT_EQ(window->findChildAs<GUI_Button>(8), nullptr);
	EXPECT_EQ(window->findChildAs<GUI_Button>(9), nullptr);
}

TEST_F(WindowTest, EnterAndEscapePressTheirChildAtItsTopLeftCornerWithoutMovingTheFocus)
{
	GUI_Window* window = showWindow();
	addProbe(window, 3000);
	addProbe(window, 2000, Rect(20, 100, 40, 20), false);
	addProbe(window, 2001, Rect(120, 100, 40, 20), false);
	m_log.clear();
	pressKey(SDLK_RETURN);
	pressKey(SDLK_KP_ENTER);
	pressKey(SDLK_ESCAPE);
	// The press and its release both land on the child's corner, 300 + 20 and 225 + 100 for id
	// 2000. That these children are not interactive does not stop the keys.
	EXPECT_EQ(m_log, (std::vector<std::string>{"2000 down 320,325", "2000 up 320,325", "2000 down 320,325",
		"2000 up 320,325", "2001 down 420,325", "2001 up 420,325"}));
	EXPECT_EQ(focusedId(window), 3000);
}

TEST_F(WindowTest, EnterWithoutAConfirmingChildReachesTheFocusedChild)
{
	GUI_Window* window = showWindow();
	addProbe(window, 3000);
	pressKey(SDLK_RETURN);
	pressKey(SDLK_ESCAPE);
	EXPECT_TRUE(logged("3000 key 13 0"));
	EXPECT_TRUE(logged("3000 key 27 0"));
}

TEST_F(WindowTest, TheConfirmingButtonReportsOnlyOnceTheQueueIsDrained)
{
	GUI_Window* window = showWindow();
	auto* button = new GUI_Button(Rect(20, 100, 86, 20), "Ok", 2000, "");
	button->setHandler(recordReport, 1000);
	window->addChild(button);
	pressKey(SDLK_RETURN);
	// The key press only queues the report; drainEvents delivers it to the handler.
	EXPECT_TRUE(reports().empty());
	drainEvents();
	EXPECT_EQ(reports(), (std::vector<std::pair<std::uint32_t, std::int32_t>>{{1000, 1}}));
}

TEST_F(WindowTest, PressesGoToTheLastAddedInteractiveChildAndReleasesToEveryInteractiveChild)
{
	GUI_Window* window = showWindow();
	addProbe(window, 1, Rect(10, 30, 50, 20));
	addProbe(window, 2, Rect(30, 30, 50, 20));
	addProbe(window, 3, Rect(30, 30, 50, 20), false);
	m_log.clear();
	// (345, 260) lies in all three probes. The last added, 3, is skipped as not interactive, so 2
	// gets the press and the focus. The release at (700, 10) is outside the window and still
	// reaches 1 and 2, while the wheel at x 315 hits only 1 and moves the focus there.
	g_engine.onLButtonDown(345, 260);
	g_engine.onLButtonUp(700, 10);
	g_engine.onMouseWheel(315, 260, true);
	EXPECT_EQ(m_log, (std::vector<std::string>{"2 activate", "2 down 345,260", "1 up 700,10", "2 up 700,10",
		"2 deactivate", "1 activate", "1 wheel 315,260,1"}));

	m_log.clear();
	// Moves reach every child, even the one that is not interactive and wherever the pointer is.
	g_engine.onMouseMove(700, 10);
	EXPECT_EQ(m_log, (std::vector<std::string>{"1 move 700,10,0", "2 move 700,10,0", "3 move 700,10,0"}));
}

TEST_F(WindowTest, APressOutsideTheDialogReachesNoChild)
{
	GUI_Window* window = showWindow();
	addProbe(window, 1, Rect(0, 0, 200, 150));
	m_log.clear();
	// The window covers x 300 to 499, so 299 and 500 are the first pixels outside on either side,
	// although the child fills the whole window.
	g_engine.onLButtonDown(299, 225);
	g_engine.onRButtonDown(500, 300);
	EXPECT_EQ(m_log, std::vector<std::string>{});
}

TEST_F(WindowTest, TheTitleBarDragsTheWindowWithinTheEngineWindowAndHidesTheMoveFromChildren)
{
	GUI_Window* window = showWindow();
	ProbeWidget* probe = addProbe(window, 1, Rect(10, 30, 50, 20));
	// The press is 50 pixels right of and 5 below the window's corner, and the drag keeps that
	// offset: a move to (450, 330) gives (400, 325). The far limits are 800 - 200 = 600 and 600 -
	// 150 = 450.
	g_engine.onLButtonDown(350, 230);
	m_log.clear();
	g_engine.onMouseMove(450, 330);
	EXPECT_EQ(window->getRect().x, 400);
	EXPECT_EQ(window->getRect().y, 325);
	EXPECT_EQ(probe->getRect().x, 410);
	EXPECT_EQ(probe->getRect().y, 355);
	g_engine.onMouseMove(2000, 2000);
	EXPECT_EQ(window->getRect().x, 600);
	EXPECT_EQ(window->getRect().y, 450);
	g_engine.onMouseMove(-100, -100);
	EXPECT_EQ(window->getRect().x, 0);
	EXPECT_EQ(window->getRect().y, 0);
	EXPECT_EQ(m_log, std::vector<std::string>{});

	// A release anywhere ends the drag; the next move reaches the children again.
	g_engine.onLButtonUp(790, 590);
	g_engine.onMouseMove(300, 300);
	EXPECT_EQ(window->getRect().x, 0);
	EXPECT_TRUE(logged("1 move 300,300,0"));
	// Being held at the edges has not shifted the child within its window: it is still 10 pixels
	// from the left edge.
	EXPECT_EQ(probe->getRect().x, 10);
	EXPECT_EQ(probe->getRect().w, 50);
}

TEST_F(WindowTest, TheMainMenuNeverDragsAndNeitherDoesAPressTakenByAChild)
{
	GUI_Window* mainMenu = showWindow(0);
	EXPECT_EQ(mainMenu->getRect().x, 60);
	EXPECT_EQ(mainMenu->getRect().y, 600 - 150 - 60);
	// This is 10 pixels right of and 5 below the corner, a height at which other dialogs can be
	// dragged.
	g_engine.onLButtonDown(70, 395);
	g_engine.onMouseMove(300, 100);
	EXPECT_EQ(mainMenu->getRect().x, 60);
	g_engine.onLButtonUp(300, 100);
	g_engine.closeDialog(mainMenu);

	GUI_Window* window = showWindow();
	addProbe(window, 1, Rect(0, 0, 20, 17));
	// The child covers 300 to 320 by 225 to 242, so it takes this press before the title bar can.
	g_engine.onLButtonDown(305, 230);
	g_engine.onMouseMove(400, 400);
	EXPECT_EQ(window->getRect().x, 300);
	EXPECT_EQ(window->getRect().y, 225);
}

TEST_F(WindowTest, AWindowWiderThanTheEngineWindowIsHeldAtTheLeftEdgeAndResizingCentresItAgain)
{
	GUI_Window* window = showWindow(DIALOG_TYPE, 1000, 100);
	// Centring gives (800 - 1000) / 2 = -100. The press at x 10 is thus 110 pixels into the
	// window, and the move to 300 asks for x 190; the right-hand limit would be 800 - 1000 = -200,
	// but the left edge wins and x becomes 0.
	EXPECT_EQ(window->getRect().x, -100);
	g_engine.onLButtonDown(10, 255);
	g_engine.onMouseMove(300, 300);
	EXPECT_EQ(window->getRect().x, 0);
	EXPECT_EQ(window->getRect().y, 295);
	g_engine.onLButtonUp(300, 300);

	// Resizing discards the dragged position: (1200 - 1000) / 2 = 100 and (800 - 100) / 2 = 350.
	g_engine.onWindowResized(1200, 800);
	EXPECT_EQ(window->getRect().x, 100);
	EXPECT_EQ(window->getRect().y, 350);
}

TEST_F(WindowTest, ClosingTheCurrentDialogBringsTheFirstWaitingOne)
{
	GUI_Window* first = showWindow();
	auto* second = new GUI_Window(Rect(0, 0, 100, 100), "Second", 6, DialogOwner::Program);
	// With false the dialog waits behind the current one. With true, as for the third dialog, it
	// takes over at once and the replaced one goes ahead of those already waiting, so closing
	// brings back first and then second.
	g_engine.showDialog(second, false);
	EXPECT_EQ(g_engine.getCurrentDialog(), first);
	auto* top = new GUI_Window(Rect(0, 0, 100, 100), "Top", 7, DialogOwner::Program);
	g_engine.showDialog(top, true);
	EXPECT_EQ(g_engine.getCurrentDialog(), top);
	g_engine.closeDialog(top);
	EXPECT_EQ(g_engine.getCurrentDialog(), first);
	g_engine.closeDialog(first);
	EXPECT_EQ(g_engine.getCurrentDialog(), second);
	g_engine.closeDialog(second);
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
}
}
