/*
 * Checks the window of control buttons through the pictures it draws and its answers to the
 * pointer. One test rebuilds it at a run of client versions and compares pictures, places and
 * height; the other opens and closes windows and watches the buttons follow. Both read the calls
 * recorded by the fixture's surface during a render and turn them into places relative to the
 * window, so the window's own place on the screen doesn't matter. The version is shared state in
 * g_clientVersion and g_game, which PanelTest::TearDown puts back to 772.
 */
#include "PanelFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_ToolTip.h"
#include "support/EngineTestAccess.h"
#include "ui/panels/BattleWindow.h"
#include "ui/panels/ControlButtons.h"
#include "ui/panels/SidebarWindows.h"

#include <string>
#include <tuple>
#include <vector>

namespace
{
// Where a picture button sits in the window and the picture it shows.
struct Shown
{
	std::int32_t x;
	std::int32_t y;
	std::int32_t sourceX;
	std::int32_t sourceY;
	bool operator==(const Shown& other) const
	{
		return std::tie(x, y, sourceX, sourceY) == std::tie(other.x, other.y, other.sourceX, other.sourceY);
	}
};

// gtest uses this when a comparison fails, so a wrong button reads as "(30,3 from 252,384)"
// instead of a row of bytes.
std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
	return out << "(" << shown.x << "," << shown.y << " from " << shown.sourceX << "," << shown.sourceY << ")";
}

class ControlButtonsTest : public PanelTest
{
protected:
	// The window built anew at the version.
	static GUI_PanelWindow* buildAt(std::uint32_t version)
	{
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
		// An open window has to go first, because building over it keeps its height: going from
		// 999 to 1220 that way leaves 26 pixels instead of 70.
		if(GUI_PanelWindow* old = window(PANEL_WINDOW_CONTROL_BUTTONS))
			g_engine.closePanelWindow(old);
		buildControlButtons();
		return window(PANEL_WINDOW_CONTROL_BUTTONS);
	}
	std::vector<Shown> shown()
	{
		GUI_PanelWindow* controls = window(PANEL_WINDOW_CONTROL_BUTTONS);
		surface().m_calls.clear();
		controls->render();
		std::vector<Shown> pictures;
		// Arguments 1 and 2 are the corner in the source picture, 3 and 4 the place on the screen.
		// The list keeps the drawing order, so comparing it also checks that order.
		for(const SurfaceCall& call : surface().callsTo("drawPicture"))
			pictures.push_back({std::int32_t(call.arguments[3] - controls->getRect().x),
				std::int32_t(call.arguments[4] - controls->getRect().y), std::int32_t(call.arguments[1]),
				std::int32_t(call.arguments[2])});
		return pictures;
	}
	// The tooltip asked for with the pointer resting on the window point.
	static std::string tooltipAt(std::int32_t x, std::int32_t y)
	{
		GUI_PanelWindow* controls = window(PANEL_WINDOW_CONTROL_BUTTONS);
		// Callers pass a button's top left corner; 5 pixels further in, the pointer is on the
		// button itself.
		g_engine.onMouseMove(controls->getRect().x + x + 5, controls->getRect().y + y + 5);
		GUI_ToolTip* tip = g_engine.getToolTip();
		return tip ? tip->getText() : "";
	}
	static void clickAt(std::int32_t x, std::int32_t y)
	{
		GUI_PanelWindow* controls = window(PANEL_WINDOW_CONTROL_BUTTONS);
		std::int32_t px = controls->getRect().x + x + 5, py = controls->getRect().y + y + 5;
		// Input reaches only children that the last drawing showed, so a freshly built window must
		// be drawn before it can be clicked.
		drawPanels();
		g_tickStamp += 1000;
		g_engine.onMouseMove(px, py);
		g_engine.onLButtonDown(px, py);
		g_tickStamp += 100;
		g_engine.onLButtonUp(px, py);
		// The click's effect may still be queued at the release; running the queue here lets
		// callers check the result at once.
		drainEvents();
		EngineTestAccess::resetPointer(g_engine);
	}
};
}

TEST_F(ControlButtonsTest, TheVersionChoosesButtonsPlacesAndHeight)
{
	struct Case
	{
		std::uint32_t m_version;
		std::int32_t m_height;
		std::vector<Shown> m_buttons;
	};
	// Buttons are listed as drawn, not from left to right: at 1053 the one at x 96 comes before
	// the one at x 74. Rows are 22 pixels apart, at y 3, 25 and 47, so one, two or three rows give
	// heights of 26, 48 and 70.
	const Case cases[] = {
		{1000, 26,
			{{8, 3, 332, 384}, {30, 3, 252, 384}, {52, 3, 272, 384}, {74, 3, 292, 384}, {102, 3, 312, 128},
				{124, 3, 412, 223}}},
		{1053, 26,
			{{8, 3, 332, 384}, {30, 3, 252, 384}, {52, 3, 272, 384}, {96, 3, 202, 98}, {74, 3, 292, 384},
				{124, 3, 312, 128}}},
		{1131, 48,
			{{19, 3, 332, 384}, {41, 3, 252, 384}, {63, 3, 272, 384}, {63, 25, 202, 98}, {41, 25, 352, 246},
				{85, 3, 352, 286}, {19, 25, 292, 384}, {124, 3, 312, 128}}},
		{1132, 48,
			{{19, 3, 332, 384}, {41, 3, 252, 384}, {63, 3, 272, 384}, {63, 25, 202, 98}, {41, 25, 352, 246},
				{85, 3, 352, 286}, {19, 25, 292, 384}, {85, 25, 372, 366}, {124, 3, 312, 128}}},
		{1219, 70,
			{{8, 3, 332, 384}, {30, 3, 252, 384}, {52, 3, 272, 384}, {30, 25, 202, 98}, {52, 25, 352, 246},
				{8, 25, 352, 286}, {8, 47, 392, 306}, {52, 47, 392, 346}, {74, 3, 292, 384}, {96, 3, 352, 406},
				{74, 25, 372, 366}, {96, 25, 352, 326}, {30, 47, 60, 747}, {124, 3, 352, 366}}},
		// Not a tournament world: the notice picture in the leaderboard's place.
		{1220, 70,
			{{8, 3, 332, 384}, {30, 3, 252, 384}, {74, 3, 272, 384}, {30, 25, 202, 98}, {52, 25, 352, 246},
				{8, 25, 352, 286}, {74, 25, 392, 306}, {96, 25, 532, 432}, {52, 3, 412, 263}, {96, 3, 292, 384},
				{8, 47, 352, 406}, {30, 47, 372, 366}, {52, 47, 352, 326}, {74, 47, 60, 747}, {96, 47, 392, 266},
				{124, 3, 352, 366}}},
	};
	// Side panel 1 never makes room: the inventory leaves it for the tallest form.
	g_engine.closePanelWindow(window(PANEL_WINDOW_INVENTORY));
	for(const Case& test : cases)
	{
		GUI_PanelWindow* controls = buildAt(test.m_version);
		ASSERT_NE(controls, nullptr) << test.m_version;
		EXPECT_EQ(controls->getRect().h, test.m_height) << test.m_version;
		EXPECT_EQ(shown(), test.m_buttons) << test.m_version;
	}
	// The loop ended with 1220, so that window is the one being pointed at.
	EXPECT_EQ(tooltipAt(96, 25), "Opens tournament window. Only available on Tournament game worlds.");
	g_game.setTournamentWorld(true);
	buildAt(1220);
	EXPECT_EQ(shown()[7], (Shown{96, 25, 392, 346}));

	// Before 1000: four captioned buttons.
	buildAt(999);
	// These buttons are told apart by their captions, so the recorded texts are read instead of
	// the pictures.
	surface().m_calls.clear();
	window(PANEL_WINDOW_CONTROL_BUTTONS)->render();
	EXPECT_EQ(drawnTexts(), (std::vector<std::string>{"Skills", "Battle", "VIP", "Exp/H"}));
	EXPECT_EQ(window(PANEL_WINDOW_CONTROL_BUTTONS)->getRect().h, 26);
	// Building again in place keeps the window's height.
	g_clientVersion = 1220;
	buildControlButtons();
	EXPECT_EQ(window(PANEL_WINDOW_CONTROL_BUTTONS)->getRect().h, 26);
	// The 16 buttons of the 1220 form are all drawn, though the height is still that of one row.
	EXPECT_EQ(shown().size(), 16u);
}

TEST_F(ControlButtonsTest, TogglesFollowTheirWindowsHoweverTheyOpen)
{
	buildAt(1100);
	EXPECT_EQ(shown()[1], (Shown{30, 3, 252, 384}));
	EXPECT_EQ(tooltipAt(30, 3), "Open battle list");
	// Opened by its key or at game entry: pressed, offering to close.
	toggleBattleList();
	// The pressed picture lies 100 pixels to the left of the released one, 152 against 252.
	EXPECT_EQ(shown()[1], (Shown{30, 3, 152, 384}));
	EXPECT_EQ(tooltipAt(30, 3), "Close battle list");
	// Closed from its own close button: released.
	onBattleWindow(1001, 1);
	drainEvents();
	EXPECT_FALSE(isBattleListOpen());
	EXPECT_EQ(shown()[1], (Shown{30, 3, 252, 384}));
	// Clicks open and close the windows.
	clickAt(8, 3);
	EXPECT_NE(window(PANEL_WINDOW_SKILLS), nullptr);
	clickAt(8, 3);
	EXPECT_EQ(window(PANEL_WINDOW_SKILLS), nullptr);
	clickAt(30, 3);
	EXPECT_TRUE(isBattleListOpen());
	// The placeholder button for unjustified points changes nothing.
	const auto before = sidebars();
	clickAt(96, 3);
	EXPECT_EQ(sidebars(), before);
	// This also shows that no dialog is open yet, so the one found below must come from the
	// options click.
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
	// Options opens the options menu.
	clickAt(124, 3);
	EXPECT_NE(g_engine.getCurrentDialog(), nullptr);
}
