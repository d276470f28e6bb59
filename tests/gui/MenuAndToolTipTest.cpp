/*
 * Drives a context menu and a tooltip, directly and through g_engine, and checks their boxes,
 * their reaction to input and the calls they make on the recording surface. The expected numbers
 * rest on an engine window of 800 x 600 and a font of 5 pixels a character. Drawing tests clear
 * the surface's call list right before render, so that it holds one frame. A menu choice travels
 * through the event queue: the release closes the menu at once, and reports() is filled while
 * drainEvents runs.
 */
#include "GuiFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_ToolTip.h"
#include "gui/GUI_Window.h"

namespace
{
// The event id of an entry, then a value, which is 1 for a chosen entry.
typedef std::vector<std::pair<std::uint32_t, std::int32_t>> Reports;

class MenuTest : public GuiTest
{
protected:
	// Three plain entries with a separator after the first; at (100, 100) its rows are the boxes
	// y 104..119, 131..146 and 150..165.
	static GUI_ContextMenu* threeEntries()
	{
		// The caller has to hand the menu on: the tests give it to openContextMenu and do not
		// delete it themselves.
		auto* menu = new GUI_ContextMenu();
		menu->addEntry(CONTEXT_MENU_PLAIN, 11, "Look", "");
		menu->addSeparator();
		menu->addEntry(CONTEXT_MENU_PLAIN, 12, "Use", "");
		menu->addEntry(CONTEXT_MENU_PLAIN, 13, "Attack", "");
		menu->setHandler(recordReport);
		return menu;
	}
};

struct MenuEntry
{
	std::uint8_t flags;
	const char* text;
	const char* shortcut;
};

struct MenuSizeCase
{
	const char* name;
	std::vector<MenuEntry> entries;
	std::int32_t width, height;
};

// Every byte of the test font is 5 pixels wide.
TEST_F(MenuTest, TheMenuIsSizedByItsEntriesAndSeparators)
{
	// The entries keep bare pointers into this string, so it has to outlive the cases.
	const std::string thirty(30, 'x');
	// One row gives a height of 24 and each further row 19, so three rows need 24 + 2 * 19 = 62; a
	// separator between rows adds 8, which makes 70. The width does not fall below 120. Thirty
	// characters take 150 pixels and the margins 12, together 162; the shortcut adds its own 35
	// and a gap of 6, the box another 16.
	const MenuSizeCase cases[] = {
		{"empty", {}, 120, 14},
		{"one entry", {{1, "Look", ""}}, 120, 24},
		{"separator between the first and second", {{3, "a", ""}, {1, "b", ""}, {1, "c", ""}}, 120, 70},
		{"separator after the last adds nothing", {{1, "a", ""}, {1, "b", ""}, {3, "c", ""}}, 120, 62},
		{"wide text", {{1, thirty.c_str(), ""}}, 162, 24},
		{"wide text with shortcut", {{1, thirty.c_str(), "(Shift)"}}, 203, 24},
		{"wide text with shortcut and box", {{4, thirty.c_str(), "(Shift)"}}, 219, 24},
	};
	for(const MenuSizeCase& test : cases)
	{
		SCOPED_TRACE(test.name);
		GUI_ContextMenu menu;
		for(const MenuEntry& entry : test.entries)
			menu.addEntry(entry.flags, 0, entry.text, entry.shortcut);
		menu.placeAt(100, 100);
		EXPECT_EQ(menu.getRect().w, test.width);
		EXPECT_EQ(menu.getRect().h, test.height);
	}
}

TEST_F(MenuTest, TheMenuIsShiftedIntoTheEngineWindowButNeverAboveOrLeftOfIt)
{
	GUI_ContextMenu small;
	small.addEntry(CONTEXT_MENU_PLAIN, 0, "a", "");
	small.addEntry(CONTEXT_MENU_PLAIN, 0, "b", "");
	small.addEntry(CONTEXT_MENU_PLAIN, 0, "c", "");
	// A box of 120 x 62 at this point would reach x 910 and y 652, so it moves back to 800 - 120 =
	// 680 and 600 - 62 = 538.
	small.placeAt(790, 590);
	EXPECT_EQ(small.getRect().x, 680);
	EXPECT_EQ(small.getRect().y, 538);

	GUI_ContextMenu tall;
	for(int entry = 0; entry < 40; ++entry)
		tall.addEntry(CONTEXT_MENU_PLAIN, 0, "entry", "");
	// Forty rows need 24 + 39 * 19 = 765 pixels, more than the window has. Shifting by the whole
	// excess would give y = 600 - 765 = -165; the shift stops at 0 and the height is kept.
	tall.placeAt(300, 300);
	EXPECT_EQ(tall.getRect().y, 0);
	EXPECT_EQ(tall.getRect().h, 765);
}

struct ReleaseCase
{
	const char* name;
	std::int32_t x, y;
	Reports reports;
};

TEST_F(MenuTest, ALeftReleaseChoosesTheRowUnderItAndClosesTheMenuEitherWay)
{
	// The points test the borders of the rows, which span x 104..215: (215, 165) is the last pixel
	// of the last row. x 102 falls on the frame, and y 125 and 148 lie in the gaps 120..130 and
	// 147..149.
	const ReleaseCase cases[] = {
		{"first row", 110, 104, {{11, 1}}},
		{"after the separator", 110, 146, {{12, 1}}},
		{"last row", 215, 165, {{13, 1}}},
		{"separator gap", 110, 125, {}},
		{"between two rows", 110, 148, {}},
		{"on the frame", 102, 110, {}},
		{"outside the menu", 400, 400, {}},
	};
	for(const ReleaseCase& test : cases)
	{
		SCOPED_TRACE(test.name);
		g_engine.openContextMenu(threeEntries(), 100, 100);
		g_engine.onLButtonUp(test.x, test.y);
		EXPECT_EQ(g_engine.getContextMenu(), nullptr);
		// A report made during the release itself would be lost here and fail the comparison, so
		// the choice has to come out of the queue.
		reports().clear();
		drainEvents();
		EXPECT_EQ(reports(), test.reports);
	}
}

TEST_F(MenuTest, HoveringFollowsTheRowsAndTheFrameAndGapsHoverNothing)
{
	GUI_ContextMenu* menu = threeEntries();
	g_engine.openContextMenu(menu, 100, 100);
	// Pointer y and the entry expected under it, -1 for none. The menu covers y 100..169, so 102
	// and 168 are on its frame. A miss after each row shows that the old hover does not linger.
	const std::pair<std::int32_t, std::int32_t> moves[] = {{102, -1}, {110, 0}, {125, -1}, {135, 1}, {148, -1},
		{160, 2}, {168, -1}};
	for(const auto& move : moves)
	{
		g_engine.onMouseMove(150, move.first);
		EXPECT_EQ(menu->getHoveredEntry(), move.second) << move.first;
	}
	// y 110 belongs to the first row, so here x alone has to rule the entry out.
	g_engine.onMouseMove(300, 110);
	EXPECT_EQ(menu->getHoveredEntry(), -1);
}

TEST_F(MenuTest, AnOpenMenuSwallowsKeysPressesAndWheelAndARightReleaseClosesItWithoutAChoice)
{
	auto* window = new GUI_Window(Rect(0, 0, 800, 600), "Behind", 5, DialogOwner::Program);
	g_engine.showDialog(window, true);
	// The probe fills the whole window, so input that gets past the menu ends up in m_log.
	window->addChild(new ProbeWidget(Rect(0, 0, 800, 600), 3000, m_log));
	m_log.clear();
	// The tooltip is a second witness: with no menu open a key or a mouse move discards it, so its
	// survival shows that the menu took the input first.
	g_engine.showToolTip(10, 300, "Tip", 500);
	g_engine.openContextMenu(threeEntries(), 100, 100);

	pressKey(SDLK_a);
	g_engine.onKeyUp(keyEvent(SDLK_a));
	g_engine.onLButtonDown(110, 104);
	g_engine.onRButtonDown(110, 104);
	g_engine.onMouseWheel(110, 104, true);
	g_engine.onMouseMove(500, 500);
	EXPECT_EQ(m_log, std::vector<std::string>{});
	EXPECT_NE(g_engine.getToolTip(), nullptr);
	ASSERT_NE(g_engine.getContextMenu(), nullptr);

	// Typed text still reaches the dialog.
	g_engine.onTextInput("x");
	EXPECT_EQ(m_log, std::vector<std::string>{"3000 text x"});

	// The pointer is on the first row, where a left release would report 11.
	g_engine.onRButtonUp(110, 104);
	EXPECT_EQ(g_engine.getContextMenu(), nullptr);
	drainEvents();
	EXPECT_TRUE(reports().empty());
}

TEST_F(MenuTest, TheMenuDrawsItsFrameSeparatorHighlightBoxesAndShortcuts)
{
	GUI_ContextMenu menu;
	// The separator pushes the second row from y 123 to 131, so the rows start at 104, 131, 150
	// and 169 and the menu is 89 pixels high.
	menu.addEntry(CONTEXT_MENU_PLAIN | CONTEXT_MENU_SEPARATOR_AFTER, 0, "a", "(S)");
	menu.addEntry(CONTEXT_MENU_TICKED, 0, "b", "");
	menu.addEntry(CONTEXT_MENU_UNTICKED, 0, "c", "");
	menu.addEntry(CONTEXT_MENU_PLAIN | CONTEXT_MENU_TICKED, 0, "d", "");
	menu.placeAt(100, 100);
	menu.onMouseMove(150, 135, true);
	surface().m_calls.clear();
	menu.render();

	std::vector<SurfaceCall> tiles = surface().callsTo("drawPictureTiled");
	ASSERT_EQ(tiles.size(), 6u);
	EXPECT_EQ(tiles[0].arguments, (std::vector<std::int64_t>{3, 0, 0, 96, 96, 103, 103, 114, 83}));
	EXPECT_EQ(tiles[5].arguments, (std::vector<std::int64_t>{3, 2, 192, 96, 2, 104, 123, 112, 2}));
	std::vector<SurfaceCall> fills = surface().callsTo("fillRect");
	ASSERT_EQ(fills.size(), 1u);
	EXPECT_EQ(fills[0].arguments, (std::vector<std::int64_t>{104, 131, 112, 16, 128, 128, 128, 255}));
	std::vector<SurfaceCall> pictures = surface().callsTo("drawPicture");
	// The boxes of the last three entries follow four other pictures and so start at index 4. The
	// ticked ones are taken from source y 108, the unticked one from 96.
	ASSERT_EQ(pictures.size(), 7u);
	EXPECT_EQ(pictures[4].arguments, (std::vector<std::int64_t>{3, 308, 108, 106, 133, 12, 12}));
	EXPECT_EQ(pictures[5].arguments, (std::vector<std::int64_t>{3, 308, 96, 106, 152, 12, 12}));
	EXPECT_EQ(pictures[6].arguments, (std::vector<std::int64_t>{3, 308, 108, 106, 171, 12, 12}));
	// A box moves its text 16 pixels to the right, from 106 to 122. The shortcut ends 6 pixels
	// before the right edge: 220 - 6 - 15 = 199. The last entry carries both the plain and the
	// ticked flag, and its text is drawn once for each.
	EXPECT_EQ(drawnTexts(), (std::vector<std::tuple<std::int64_t, std::int64_t, std::string>>{{106, 106, "a"},
		{199, 106, "(S)"}, {122, 133, "b"}, {122, 152, "c"}, {106, 171, "d"}, {122, 171, "d"}}));
}

class ToolTipTest : public GuiTest
{
};

struct ToolTipBoxCase
{
	const char* name;
	std::int32_t x, y;
	const char* text;
	Rect box;
};

TEST_F(ToolTipTest, TheBoxStandsAboveThePointerAndInsideTheEngineWindow)
{
	// Ten characters give a box of 50 + 8 = 58 by 18, and each further line adds 16 to the height.
	// The box starts at the pointer's x and ends above its y, 300 - 18 = 282, and is then held
	// inside the window: 800 - 58 = 742 at the right, 600 - 18 = 582 at the bottom.
	const ToolTipBoxCase cases[] = {
		{"clamped to the top", 10, 5, "abcdefghij", Rect(10, 0, 58, 18)},
		{"above the pointer", 10, 300, "abcdefghij", Rect(10, 282, 58, 18)},
		{"three lines, widest wins", 10, 300, "ab\nabcdefghij\na", Rect(10, 250, 58, 50)},
		{"at the right edge", 790, 300, "abcdefghij", Rect(742, 282, 58, 18)},
		{"below the window", 10, 700, "abcdefghij", Rect(10, 582, 58, 18)},
		{"empty text", 10, 300, "", Rect(10, 282, 8, 18)},
	};
	for(const ToolTipBoxCase& test : cases)
	{
		SCOPED_TRACE(test.name);
		GUI_ToolTip tip;
		tip.setText(test.x, test.y, test.text, 500);
		EXPECT_EQ(tip.getRect().x, test.box.x);
		EXPECT_EQ(tip.getRect().y, test.box.y);
		EXPECT_EQ(tip.getRect().w, test.box.w);
		EXPECT_EQ(tip.getRect().h, test.box.h);
	}
}

TEST_F(ToolTipTest, TheBoxShowsOnceTheDelayHasPassedAlsoAcrossTheCounterWrap)
{
	// The second start lies 256 ticks before the wrap, so its delay of 500 ends at tick 244. A
	// plain comparison with that end would show the box at once; the elapsed time has to be an
	// unsigned difference.
	for(TickStamp start : {1000u, 0xFFFFFF00u})
	{
		SCOPED_TRACE(start);
		g_tickStamp = start;
		GUI_ToolTip tip;
		tip.setText(10, 300, "abcdefghij", 500);
		const std::pair<std::uint32_t, bool> frames[] = {{0, false}, {499, false}, {500, true}, {5000, true}};
		for(const auto& frame : frames)
		{
			g_tickStamp = start + frame.first;
			surface().m_calls.clear();
			tip.render();
			EXPECT_EQ(!surface().m_calls.empty(), frame.second) << frame.first;
		}
		// The list was cleared before each frame, so this is the last frame alone. The fill lies
		// one pixel inside the outline and the text 4 pixels inside the box.
		EXPECT_EQ(surface().operations(), (std::vector<std::string>{"drawRectOutline", "fillRect", "drawText"}));
		EXPECT_EQ(surface().m_calls[0].arguments, (std::vector<std::int64_t>{10, 282, 58, 18, 1, 0, 0, 0, 255}));
		EXPECT_EQ(surface().m_calls[1].arguments, (std::vector<std::int64_t>{11, 283, 56, 16, 192, 192, 192, 255}));
		EXPECT_EQ(drawnTexts(), (std::vector<std::tuple<std::int64_t, std::int64_t, std::string>>{{14, 286, "abcdefghij"}}));

		// A new request starts its own delay.
		tip.setText(20, 300, "ab", 500);
		surface().m_calls.clear();
		tip.render();
		EXPECT_TRUE(surface().m_calls.empty());
	}
}

TEST_F(ToolTipTest, TheEngineDiscardsTheTooltipOnInputButNotOnTypedText)
{
	g_engine.showToolTip(10, 300, "first", 500);
	g_engine.showToolTip(20, 300, "second", 500);
	EXPECT_EQ(g_engine.getToolTip()->getText(), "second");
	g_engine.onTextInput("x");
	EXPECT_NE(g_engine.getToolTip(), nullptr);
	g_engine.onMouseMove(30, 300);
	EXPECT_EQ(g_engine.getToolTip(), nullptr);
	g_engine.showToolTip(20, 300, "third", 500);
	pressKey(SDLK_a);
	EXPECT_EQ(g_engine.getToolTip(), nullptr);
}
}
