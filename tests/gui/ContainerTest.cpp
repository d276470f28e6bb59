/*
 * Checks how a container scrolls, draws and routes the mouse to its children, and how a group
 * moves its own. Probe widgets write the calls they get into the fixture's log, and their rects
 * show where a render placed them. Content starts 10 pixels below the container's top and one
 * scroll unit is 4 pixels, which most of the expected numbers rest on. Adding a child updates the
 * scroll range only when asked to, so lists can be filled first and measured once.
 */
#include "GuiFixture.h"

#include "gui/GUI_Container.h"
#include "gui/GUI_Content.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_PanelWindow.h"

namespace
{
class ContainerTest : public GuiTest
{
};

struct RangeCase
{
	std::int32_t height, contentBottom, maximum;
};

// The maximum is (content bottom + 10 above + 10 below - height) / 4, and not below 0. For 200 and
// 300 that is 120 / 4 = 30; for 200 and 100 it would be negative and gives 0.
TEST_F(ContainerTest, TheRangeLeavesTenPixelsBelowTheLastChildInUnitsOfFour)
{
	const RangeCase cases[] = {
		{200, 300, 30},
		{200, 100, 0},
		{40, 100, 20},
	};
	for(const RangeCase& test : cases)
	{
		SCOPED_TRACE(test.contentBottom);
		GUI_Container container(Rect(0, 0, 150, test.height), nullptr, 0);
		container.addChild(new ProbeWidget(Rect(0, test.contentBottom - 20, 100, 20), 1, m_log), true);
		EXPECT_EQ(container.getScrollBar().getMaximum(), test.maximum);
	}

	GUI_Container container(Rect(0, 0, 150, 200), nullptr, 0);
	// Added with false, the child leaves the range at 0 until updateScrollRange is called; before
	// that the bar has no room to take the value 30.
	container.addChild(new ProbeWidget(Rect(0, 280, 100, 20), 1, m_log), false);
	EXPECT_EQ(container.getScrollBar().getMaximum(), 0);
	container.updateScrollRange();
	container.getScrollBar().setValue(30);
	container.render();
	// Content starts 10 below the top and scrolls 4 pixels a unit: 10 + 280 - 120.
	EXPECT_EQ(container.findChild(1)->getRect().y, 170);
	EXPECT_EQ(container.findChild(1)->getRect().y + 20, 190);
}

// The side-bar lists rebuild themselves this way when entries leave: clear, add, one range update.
TEST_F(ContainerTest, AScrolledListRebuiltShorterThanItsViewShowsItsRowsFromTheTop)
{
	GUI_Container container(Rect(0, 0, 150, 200), nullptr, 0);
	auto rebuild = [&](std::int32_t rows) {
		container.clearChildren(false);
		for(std::int32_t row = 0; row < rows; ++row)
			container.addChild(new ProbeWidget(Rect(0, row * 20, 100, 20), row + 1, m_log), false);
		container.updateScrollRange();
		surface().m_calls.clear();
		container.render();
	};
	rebuild(30);
	container.getScrollBar().setValue(container.getScrollBar().getMaximum());
	container.render();
	rebuild(3);
	EXPECT_EQ(container.getScrollBar().getValue(), 0);
	EXPECT_EQ(container.findChild(1)->getRect().y, 10);
	EXPECT_EQ(container.findChild(3)->getRect().y, 50);
	m_log.clear();
	container.onLButtonDown(50, 15);
	EXPECT_EQ(m_log, (std::vector<std::string>{"1 activate", "1 down 50,15"}));
}

// The first box covers y 80 to 99 and the container starts at 100, so it is placed but not drawn;
// the second reaches into it by the row at y 100. The wheel step grows with the height: one unit
// at 40 pixels, six units or 24 pixels at 400.
TEST_F(ContainerTest, OnlyChildrenOverlappingTheContainerAreDrawnAndTheWheelStepFollowsTheHeight)
{
	GUI_Container container(Rect(0, 100, 150, 40), nullptr, 0);
	// In content coordinates, laid out from y 110: the first ends at the top edge, the second
	// overlaps it by one pixel.
	auto* above = new GUI_ListBox(Rect(0, -30, 100, 20), 1);
	auto* touching = new GUI_ListBox(Rect(0, -29, 100, 20), 2);
	container.addChild(above, true);
	container.addChild(touching, true);
	container.render();
	EXPECT_EQ(above->getRect().y, 80);
	// A child with a bar of its own placed it with its own rect.
	EXPECT_EQ(touching->getScrollBar().getRect().y, 82);
	std::int32_t drawnFrames = 0;
	// The sixth argument is the fill's green value; 64 picks out the frame fill of a list box from
	// the other fills.
	for(const SurfaceCall& call : surface().callsTo("fillRect"))
		if(call.arguments[5] == 64)
			++drawnFrames;
	EXPECT_EQ(drawnFrames, 1);

	GUI_Container small(Rect(0, 0, 150, 40), nullptr, 0);
	small.addChild(new ProbeWidget(Rect(0, 0, 100, 400), 1, m_log), true);
	small.onMouseWheel(0, 0, false);
	EXPECT_EQ(small.getScrollBar().getValue(), 1);
	GUI_Container tall(Rect(0, 0, 150, 400), nullptr, 0);
	tall.addChild(new ProbeWidget(Rect(0, 0, 100, 4000), 1, m_log), true);
	tall.onMouseWheel(0, 0, false);
	EXPECT_EQ(tall.getScrollBar().getValue(), 6);
}

// Child 1 is as wide as the container and so lies under the bar at x 145, yet does not get the
// press. The release does reach it, so a child must expect an up without a down. Child 2 is not
// interactive and lets the press at 10, 20 through to child 1.
TEST_F(ContainerTest, PressesOnTheBarNeverReachAChildAndHiddenContainersTakeNothing)
{
	GUI_Container container(Rect(0, 0, 150, 100), nullptr, 0);
	container.addChild(new ProbeWidget(Rect(0, 0, 150, 50), 1, m_log), true);
	container.addChild(new ProbeWidget(Rect(0, 0, 20, 20), 2, m_log, false), true);
	container.render();
	container.onLButtonDown(145, 20);
	container.onLButtonUp(145, 20);
	EXPECT_EQ(m_log, (std::vector<std::string>{"1 up 145,20"}));
	m_log.clear();
	container.onLButtonDown(10, 20);
	EXPECT_EQ(m_log, (std::vector<std::string>{"1 activate", "1 down 10,20"}));

	m_log.clear();
	container.hide();
	container.onLButtonDown(10, 20);
	container.onMouseMove(10, 20, true);
	EXPECT_EQ(container.hitTest(10, 20), nullptr);
	EXPECT_TRUE(m_log.empty());
}

// The content needs 150 + 20 = 170 pixels and the window is 20 taller than the container, which
// gives 190.
TEST_F(ContainerTest, AnOwnerWindowMayGrowOnlyAsTallAsTheContent)
{
	GUI_PanelWindow window(Rect(0, 0, 172, 100), true, 8, false);
	auto* container = new GUI_Container(Rect(0, 0, 160, 80), &window, 0);
	container->addChild(new ProbeWidget(Rect(0, 0, 100, 150), 1, m_log), true);
	container->updatePanelMaxHeight();
	EXPECT_EQ(window.getMaxHeight(), 190);
	// Added last: the maximum was worked out through the window pointer given to the constructor,
	// before the window had this child.
	window.addChild(container);
}

// A child's rect is given relative to the group and becomes absolute on adding, 10 + 5 = 15.
// Moving the group by 20 moves it to 35, while halving the group's size leaves its width of 20.
// The press at 40, 20 lies on the child, so it is the hiding that keeps it away.
TEST_F(ContainerTest, MovingAGroupMovesItsChildrenButResizingDoesNot)
{
	GUI_Content group(Rect(10, 10, 100, 100), 0);
	group.addChild(new ProbeWidget(Rect(5, 5, 20, 20), 1, m_log));
	EXPECT_EQ(group.findChild(1)->getRect().x, 15);
	group.setRect(Rect(30, 10, 50, 50));
	EXPECT_EQ(group.findChild(1)->getRect().x, 35);
	EXPECT_EQ(group.findChild(1)->getRect().w, 20);
	group.hide();
	group.onLButtonDown(40, 20);
	EXPECT_TRUE(m_log.empty());
}
}
