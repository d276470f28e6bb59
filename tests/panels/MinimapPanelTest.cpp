#include "PanelFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "support/EngineTestAccess.h"
#include "support/TempFolder.h"
#include "ui/panels/GUI_Minimap.h"
#include "ui/panels/MinimapPanel.h"
#include "ui/panels/SidebarWindows.h"
#include "world/Automap.h"

#include <string>
#include <vector>

namespace
{
const Position CENTRE(100, 100, 7);

// The minimap at zoom 4 around CENTRE, writing its areas into a folder of the test's own. At zoom 4
// the 112-pixel view shows 14 squares each way: its left and top squares are 86.
class MinimapPanelTest : public PanelTest
{
protected:
	void SetUp() override
	{
		PanelTest::SetUp();
		m_savedFolder = g_automapFolder;
		g_automapFolder = m_folder.path();
		g_automap.clear();
		g_automap.setZoom(4);
		g_automap.setPlayerPosition(CENTRE);
		g_game.setWorldTime(0);
		setMarkBeingEdited("", 0);
	}
	void TearDown() override
	{
		if(g_engine.getContextMenu())
			g_engine.closeContextMenu();
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		g_automap.clear();
		g_automapFolder = m_savedFolder;
		PanelTest::TearDown();
	}

	// The screen point of a point of the view.
	static std::pair<std::int32_t, std::int32_t> viewPoint(std::int32_t px, std::int32_t py)
	{
		const Rect& panel = window(PANEL_WINDOW_MINIMAP)->getRect();
		return {panel.x + 6 + px, panel.y + 2 + py};
	}
	static void rightClick(std::int32_t px, std::int32_t py)
	{
		auto [x, y] = viewPoint(px, py);
		g_tickStamp += 1000;
		g_engine.onMouseMove(x, y);
		g_engine.onRButtonDown(x, y);
		g_tickStamp += 100;
		g_engine.onRButtonUp(x, y);
		drainEvents();
		EngineTestAccess::resetPointer(g_engine);
	}
	// A left press at one view point released at another, moving there in one step.
	static void leftDrag(std::int32_t fromX, std::int32_t toX)
	{
		auto [x, y] = viewPoint(fromX, 60);
		auto [endX, endY] = viewPoint(toX, 60);
		g_tickStamp += 1000;
		g_engine.onMouseMove(x, y);
		g_engine.onLButtonDown(x, y);
		g_engine.onMouseMove(endX, endY);
		g_tickStamp += 100;
		g_engine.onLButtonUp(endX, endY);
		drainEvents();
		EngineTestAccess::resetPointer(g_engine);
	}
	static std::vector<std::string> menuTexts()
	{
		std::vector<std::string> texts;
		if(GUI_ContextMenu* menu = g_engine.getContextMenu())
			for(const ContextMenuChild& entry : menu->getEntries())
				texts.push_back(entry.m_text);
		return texts;
	}
	static GUI_TextBox* descriptionBox()
	{
		GUI_Window* dialog = g_engine.getCurrentDialog();
		return dialog ? static_cast<GUI_TextBox*>(dialog->findChild(3000)) : nullptr;
	}
	static std::vector<MapMark> marksAt(std::uint16_t x, std::uint16_t y)
	{
		const MapMarks& marks = g_automap.getArea(x, y, 7)->getMarks();
		return std::vector<MapMark>(marks.begin(), marks.end());
	}

	TempFolder m_folder;

private:
	std::string m_savedFolder;
};
}

TEST_F(MinimapPanelTest, TheDayStripFollowsTheWorldTime)
{
	const std::pair<std::uint32_t, std::int32_t> cases[] = {
		{0, 86}, {80, 94}, {579, 123}, {580, 0}, {1439, 85}, {2000, 122}, {65535, 15}};
	for(const auto& [minutes, offset] : cases)
		EXPECT_EQ(GUI_MinimapTime::stripOffset(minutes), offset) << minutes;
	// Near the strip's end the window wraps to its start in a second piece.
	g_game.setWorldTime(579);
	surface().m_calls.clear();
	window(PANEL_WINDOW_MINIMAP)->render();
	std::vector<std::vector<std::int64_t>> strip;
	for(const SurfaceCall& call : surface().callsTo("drawPicture"))
		if(call.arguments[2] == 65)
			strip.push_back({call.arguments[1], call.arguments[5]});
	EXPECT_EQ(strip, (std::vector<std::vector<std::int64_t>>{{503, 1}, {380, 30}}));
}

TEST_F(MinimapPanelTest, APressWalksUnlessItDraggedTheMapAWholeSquare)
{
	g_engine.setWalkRequestTime(0);
	leftDrag(60, 63);
	EXPECT_EQ(g_automap.getCenterPosition(), CENTRE);
	EXPECT_EQ(g_engine.getWalkRequestTime(), g_tickStamp);
	// Four pixels are a square at zoom 4: the map follows the pointer to the right, no walk.
	g_engine.setWalkRequestTime(0);
	leftDrag(60, 64);
	EXPECT_EQ(g_automap.getCenterPosition(), Position(99, 100, 7));
	EXPECT_EQ(g_engine.getWalkRequestTime(), 0u);
	leftDrag(60, 40);
	EXPECT_EQ(g_automap.getCenterPosition(), Position(104, 100, 7));
	// The wheel zooms, the buttons scroll and change floors.
	auto [x, y] = viewPoint(60, 60);
	g_engine.onMouseWheel(x, y, true);
	EXPECT_EQ(g_automap.getZoom(), 8);
	g_engine.onMouseWheel(x, y, false);
	g_engine.onMouseWheel(x, y, false);
	EXPECT_EQ(g_automap.getZoom(), 2);
	onMinimapPanel(MINIMAP_EVENT_NORTH_WEST, 1);
	onMinimapPanel(MINIMAP_EVENT_FLOOR_UP, 1);
	EXPECT_EQ(g_automap.getCenterPosition(), Position(99, 95, 6));
	onMinimapPanel(MINIMAP_EVENT_CENTRE, 1);
	EXPECT_EQ(g_automap.getCenterPosition(), CENTRE);
}

TEST_F(MinimapPanelTest, AReleaseOnTheViewWalksOnlyAfterAPressOnIt)
{
	// A click on the view walks; then a press on the zoom-in button slid onto the view and
	// released there, and a release with no press at all, walk nowhere.
	leftDrag(60, 60);
	g_engine.setWalkRequestTime(0);
	const Rect& panel = window(PANEL_WINDOW_MINIMAP)->getRect();
	auto [x, y] = viewPoint(60, 60);
	g_tickStamp += 1000;
	g_engine.onMouseMove(panel.x + 134, panel.y + 81);
	g_engine.onLButtonDown(panel.x + 134, panel.y + 81);
	g_engine.onMouseMove(x, y);
	g_tickStamp += 100;
	g_engine.onLButtonUp(x, y);
	drainEvents();
	EngineTestAccess::resetPointer(g_engine);
	EXPECT_EQ(g_automap.getZoom(), 4);
	EXPECT_EQ(g_engine.getWalkRequestTime(), 0u);
	g_tickStamp += 1000;
	g_engine.onMouseMove(x, y);
	g_engine.onLButtonUp(x, y);
	drainEvents();
	EngineTestAccess::resetPointer(g_engine);
	EXPECT_EQ(g_engine.getWalkRequestTime(), 0u);
}

TEST_F(MinimapPanelTest, MarksAreSetEditedAndDeletedAndKeptInTheAreaFile)
{
	// Elsewhere: one entry, and the dialog starts empty with type 0.
	setMarkBeingEdited("old", 5);
	rightClick(10, 10);
	EXPECT_EQ(menuTexts(), std::vector<std::string>{"Set Mark"});
	g_engine.closeContextMenu();
	onMinimapPanel(MINIMAP_EVENT_SET_MARK, 1);
	ASSERT_NE(descriptionBox(), nullptr);
	EXPECT_EQ(descriptionBox()->getText(), "");
	EXPECT_EQ(getSelectedMarkType(), 0);
	// The description takes 100 characters at most.
	descriptionBox()->onTextInput(std::string(120, 'd').c_str());
	EXPECT_EQ(descriptionBox()->getText().size(), 100u);
	descriptionBox()->setText("Depot", true);
	// Type 15 sits in the second row's eighth slot.
	const Rect& dialog = g_engine.getCurrentDialog()->getRect();
	const std::int32_t flagX = dialog.x + 18 + 20 * 7 + 8, flagY = dialog.y + 93 + 20 + 8;
	g_engine.onMouseMove(flagX, flagY);
	g_engine.onLButtonDown(flagX, flagY);
	g_engine.onLButtonUp(flagX, flagY);
	EngineTestAccess::resetPointer(g_engine);
	EXPECT_EQ(getSelectedMarkType(), 15);
	onMinimapPanel(MINIMAP_EVENT_MARK_OK, 1);
	g_engine.deleteClosedWindows();
	ASSERT_EQ(marksAt(88, 88).size(), 1u);
	EXPECT_EQ(marksAt(88, 88)[0].description, "Depot");
	EXPECT_EQ(marksAt(88, 88)[0].type, 15);

	// Read back from the area file.
	g_automap.clear();
	ASSERT_EQ(marksAt(88, 88).size(), 1u);
	EXPECT_EQ(marksAt(88, 88)[0].description, "Depot");

	// On the mark: edit and delete; the dialog starts with the mark's text and type.
	rightClick(10, 10);
	EXPECT_EQ(menuTexts(), (std::vector<std::string>{"Edit Mark", "Delete Mark"}));
	g_engine.closeContextMenu();
	onMinimapPanel(MINIMAP_EVENT_EDIT_MARK, 1);
	EXPECT_EQ(descriptionBox()->getText(), "Depot");
	EXPECT_EQ(getSelectedMarkType(), 15);
	descriptionBox()->setText("Bank", true);
	onMinimapPanel(MINIMAP_EVENT_MARK_OK, 1);
	g_engine.deleteClosedWindows();
	EXPECT_EQ(marksAt(88, 88)[0].description, "Bank");
	EXPECT_EQ(marksAt(88, 88).size(), 1u);
	// Cancel writes nothing.
	onMinimapPanel(MINIMAP_EVENT_EDIT_MARK, 1);
	descriptionBox()->setText("Lost", true);
	onMinimapPanel(MINIMAP_EVENT_MARK_CANCEL, 1);
	g_engine.deleteClosedWindows();
	EXPECT_EQ(marksAt(88, 88)[0].description, "Bank");
	// A click on the icon's edge over the next square still deletes the mark at its own square.
	rightClick(14, 10);
	EXPECT_EQ(menuTexts(), (std::vector<std::string>{"Edit Mark", "Delete Mark"}));
	g_engine.closeContextMenu();
	EXPECT_EQ(g_engine.getThingLocation(1).m_position, Position(88, 88, 7));
	onMinimapPanel(MINIMAP_EVENT_DELETE_MARK, 1);
	EXPECT_TRUE(marksAt(88, 88).empty());
	g_automap.clear();
	EXPECT_TRUE(marksAt(88, 88).empty());
}

TEST_F(MinimapPanelTest, ATypeButtonReleasedOutsideSelectsNothing)
{
	onMinimapPanel(MINIMAP_EVENT_SET_MARK, 1);
	const Rect& dialog = g_engine.getCurrentDialog()->getRect();
	const std::int32_t flagX = dialog.x + 18 + 20 * 3 + 8, flagY = dialog.y + 93 + 8;
	g_engine.onMouseMove(flagX, flagY);
	g_engine.onLButtonDown(flagX, flagY);
	g_engine.onMouseMove(flagX + 40, flagY);
	g_engine.onLButtonUp(flagX + 40, flagY);
	EngineTestAccess::resetPointer(g_engine);
	EXPECT_EQ(getSelectedMarkType(), 0);
	// Back inside before the release: selected.
	g_engine.onLButtonDown(flagX, flagY);
	g_engine.onMouseMove(flagX + 40, flagY);
	g_engine.onMouseMove(flagX, flagY);
	g_engine.onLButtonUp(flagX, flagY);
	EngineTestAccess::resetPointer(g_engine);
	EXPECT_EQ(getSelectedMarkType(), 3);
}
