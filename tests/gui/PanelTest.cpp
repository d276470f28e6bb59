/*
 * Docks windows in side panels and checks how a panel shares its height among them, how they are
 * dragged and what they report. A panel has a frame of 2 pixels, so a height of 400 leaves 396 for
 * the stack; a window shrinks to 57 at least, unless it is minimised to 19. Drops and resizes by
 * mouse are requests in SDL's queue that take effect in drainEvents, so tests flush the queue
 * where waiting ones would disturb. TearDown deletes panels in the engine's list, and each test
 * deletes its others.
 */
#include "GuiFixture.h"

#include "engine/Cursors.h"
#include "engine/Engine.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"

namespace
{
typedef std::vector<std::pair<std::uint32_t, std::int32_t>> Reports;
typedef std::vector<std::int32_t> Heights;

// Differs from 1 and 2, the ids used for width and height, so that the handler can tell a closing
// from a change of size.
const std::uint32_t CLOSED_EVENT = 99;

// The panel whose windows the close handler counts when it runs.
GUI_Panel* g_watchedPanel = nullptr;
std::vector<size_t> g_windowsSeenByHandler;

std::vector<std::pair<std::uint32_t, std::int32_t>> g_closedReports;

// Logs each report and, for a closing, how many windows the watched panel still holds. The pointer
// is reset before the watched panel is deleted, so that no count is taken from a panel being
// destroyed.
void closedHandler(std::uint32_t eventId, std::int32_t value)
{
	g_closedReports.emplace_back(eventId, value);
	if(g_watchedPanel && eventId == CLOSED_EVENT)
		g_windowsSeenByHandler.push_back(g_watchedPanel->getWindows().size());
}

class PanelTest : public GuiTest
{
protected:
	void TearDown() override
	{
		// A test that puts a panel into this list must not delete it as well. The records are
		// cleared after this loop because a window that closes adds to them.
		for(GUI_Panel* panel : g_engine.getSidePanels())
			delete panel;
		g_engine.getSidePanels().clear();
		g_watchedPanel = nullptr;
		g_windowsSeenByHandler.clear();
		g_closedReports.clear();
		GuiTest::TearDown();
	}

	static GUI_PanelWindow* window(std::int32_t height, std::int32_t id = 8, bool freeMoving = false)
	{
		auto* made = new GUI_PanelWindow(Rect(0, 0, 172, height), true, id, freeMoving);
		// The ids are for the width, the height and the closing, which comes with the window's
		// last height.
		made->setHandler(closedHandler, 1, 2, CLOSED_EVENT);
		return made;
	}

	// A panel (x, 0, 176, height) holding windows of the heights, docked as the engine docks them.
	static GUI_Panel* panel(std::int32_t height, const Heights& heights, std::int32_t x = 600, std::int32_t id = 2)
	{
		auto* made = new GUI_Panel(Rect(x, 0, 176, height), id);
		for(std::int32_t h : heights)
		{
			GUI_PanelWindow* docked = window(h);
			made->addWindow(docked);
			docked->setPanel(made);
		}
		return made;
	}

	static Heights heightsOf(const GUI_Panel& panel)
	{
		Heights heights;
		// The docked rectangle is the window's slot; getRect can differ from it during a drag.
		for(GUI_PanelWindow* docked : panel.getWindows())
			heights.push_back(docked->getDockedRect().h);
		return heights;
	}

	static std::int32_t queuedUserEvents()
	{
		// Given no array, SDL counts the matching events and leaves them in the queue.
		return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT);
	}
};

TEST_F(PanelTest, WindowsStackWithoutGapsInsideTheFrame)
{
	GUI_Panel* column = panel(400, {100, 150});
	EXPECT_EQ(column->getNextY(), 252);
	EXPECT_EQ(column->getFreeHeight(), 146);
	EXPECT_EQ(column->getWindows()[0]->getRect().x, 602);
	EXPECT_EQ(column->getWindows()[0]->getRect().y, 2);
	EXPECT_EQ(column->getWindows()[1]->getRect().y, 102);
	// The windows move with the panel but keep their heights: 250 pixels in a stack space of 196
	// make the free height negative.
	column->setRect(Rect(0, 50, 176, 200));
	EXPECT_EQ(column->getWindows()[1]->getRect().y, 152);
	EXPECT_EQ(column->getFreeHeight(), -54);
	delete column;
}

struct MakeRoomCase
{
	std::int32_t request;
	bool result;
	Heights heights;
	// The windows still in the panel at each closing, in the order of the closings.
	std::vector<size_t> handlerSaw;
};

// Closing a window takes it out of the panel before its handler runs, and runs that handler once.
TEST_F(PanelTest, MakeRoomShrinksFromTheBottomOrClosesWindowsWhenShrinkingCannotSuffice)
{
	// 397 exceeds the 396 inside the frame, so the request fails and changes nothing, while 396
	// needs the panel empty. For 250 another 104 are missing: the bottom window gives 93, down to
	// 57, and the top one the other 11, which leaves 89. For 300 closing the bottom window frees
	// 296, and the top one is then closed too, although shrinking it by 4 would do.
	const MakeRoomCase cases[] = {
		{397, false, {100, 150}, {}},
		{396, true, {}, {1, 0}},
		{100, true, {100, 150}, {}},
		// Shrinkable: 146 free + 43 + 93 = 282.
		{250, true, {89, 57}, {}},
		{282, true, {57, 57}, {}},
		// 283 cannot be had by shrinking: the bottom window closes (needed 4 left), then the top.
		{300, true, {}, {1, 0}},
		{0, true, {100, 150}, {}},
	};
	for(const MakeRoomCase& test : cases)
	{
		SCOPED_TRACE(test.request);
		GUI_Panel* column = panel(400, {100, 150});
		g_watchedPanel = column;
		g_windowsSeenByHandler.clear();
		g_closedReports.clear();
		EXPECT_EQ(column->makeRoom(test.request), test.result);
		EXPECT_EQ(heightsOf(*column), test.heights);
		EXPECT_EQ(g_windowsSeenByHandler, test.handlerSaw);
		g_watchedPanel = nullptr;
		delete column;
	}
}

TEST_F(PanelTest, MakeRoomOfZeroFitsOverflowingWindowsAgain)
{
	GUI_Panel* column = panel(400, {100, 150, 100});
	// Leaves 296 pixels for windows that take up 350.
	column->setRect(Rect(600, 0, 176, 300));
	EXPECT_EQ(column->getFreeHeight(), -54);
	// A request for nothing still has to bring the free height up to zero: the bottom window gives
	// 43 and the middle one the remaining 11, while the top one is untouched.
	EXPECT_TRUE(column->makeRoom(0));
	EXPECT_EQ(heightsOf(*column), (Heights{100, 139, 57}));
	EXPECT_EQ(column->getFreeHeight(), 0);
	delete column;
}

TEST_F(PanelTest, TryAddWindowTakesTheFreeHeightOrMakesRoomAndPanelOneRefuses)
{
	GUI_Panel* fixed = panel(400, {}, 600, 1);
	GUI_PanelWindow* refused = window(100);
	EXPECT_FALSE(fixed->tryAddWindow(refused));
	// The refused window was not taken over, so the test deletes it.
	delete refused;

	GUI_Panel* column = panel(124, {});
	GUI_PanelWindow* tall = window(200);
	// tryAddWindow sets the window's height and makes room, but putting it into the panel is left
	// to addWindow. The 200 asked for is cut to 124 - 4 = 120.
	EXPECT_TRUE(column->tryAddWindow(tall));
	EXPECT_EQ(tall->getDockedRect().h, 120);
	column->addWindow(tall);

	// No free height left: the new window shrinks to its minimum and the bottom one makes room.
	GUI_PanelWindow* next = window(100);
	EXPECT_TRUE(column->tryAddWindow(next));
	EXPECT_EQ(next->getDockedRect().h, 57);
	EXPECT_EQ(heightsOf(*column), (Heights{63}));
	// It was sized but not added, so deleting the panel would not cover it.
	delete next;
	delete fixed;
	delete column;
}

struct ResizeCase
{
	const char* what;
	Heights heights;
	size_t index;
	std::int32_t width, height;
	Heights after;
	std::int32_t freeHeight;
};

TEST_F(PanelTest, ResizingGivesHeightToTheBottomOrTheFreeAreaAndTakesItFromBelow)
{
	// A window that shrinks passes the height on to the bottom window, 150 + 20 = 170; if it is
	// the bottom one, or the bottom one is minimised, the height becomes free. Growing uses the
	// free height first and then shrinks the windows below to 57 at least: 200 more are 146 free
	// and 54 from the bottom, 150 - 54 = 96. Windows above keep their height, so the last case
	// ends at 150 + 46 + 43 = 239.
	const ResizeCase cases[] = {
		{"same height, other width", {100, 150}, 0, 100, 100, {100, 150}, 146},
		{"shrink above the bottom", {100, 150}, 0, 172, 80, {80, 170}, 146},
		{"shrink below the minimum", {100, 150}, 0, 172, 10, {57, 193}, 146},
		{"shrink at the minimum", {57, 150}, 0, 172, 40, {57, 150}, 189},
		{"shrink the bottom", {100, 150}, 1, 172, 120, {100, 120}, 176},
		{"shrink above a minimised bottom", {100, 19}, 0, 172, 70, {70, 19}, 307},
		{"grow the bottom", {100, 150}, 1, 172, 400, {100, 296}, 0},
		{"grow from free height", {100, 150}, 0, 172, 200, {200, 150}, 46},
		{"grow from below", {100, 150}, 0, 172, 300, {300, 96}, 0},
		{"grow past what is below", {100, 150, 100}, 1, 172, 400, {100, 239, 57}, 0},
	};
	for(const ResizeCase& test : cases)
	{
		SCOPED_TRACE(test.what);
		GUI_Panel* column = panel(400, test.heights);
		column->resizeWindow(column->getWindows()[test.index], test.width, test.height);
		EXPECT_EQ(heightsOf(*column), test.after);
		EXPECT_EQ(column->getFreeHeight(), test.freeHeight);
		delete column;
	}
}

TEST_F(PanelTest, GrowingStopsAtTheMaximumHeight)
{
	GUI_Panel* column = panel(400, {100, 150});
	column->getWindows()[0]->setMaxHeight(120);
	column->getWindows()[1]->setMaxHeight(160);
	// The 146 free pixels would allow a height of 246, so it is the maximum that stops the growth
	// at 120.
	column->resizeWindow(column->getWindows()[0], 172, 300);
	EXPECT_EQ(heightsOf(*column), (Heights{120, 150}));
	column->resizeWindow(column->getWindows()[1], 172, 300);
	EXPECT_EQ(heightsOf(*column), (Heights{120, 160}));
	delete column;
}

TEST_F(PanelTest, ADroppedWindowGoesBeforeTheFirstWindowWhoseMiddleLiesBelowThePoint)
{
	GUI_Panel* column = panel(400, {100, 100, 100});
	GUI_PanelWindow* moved = column->getWindows()[1];
	// The middles are at y 52, 152 and 252. 51 lies just above the first, so the window goes to
	// the top; 253 lies just below the last, so it goes to the end.
	column->insertWindowAt(moved, 0, 51);
	EXPECT_EQ(column->getWindows()[0], moved);
	column->insertWindowAt(moved, 0, 253);
	EXPECT_EQ(column->getWindows()[2], moved);
	EXPECT_EQ(moved->getDockedRect().y, 202);
	delete column;
}

TEST_F(PanelTest, APressStartsADragAnywhereButTheGripWhichResizesUnlessMinimised)
{
	GUI_Panel* column = panel(400, {100});
	GUI_PanelWindow* docked = column->getWindows()[0];
	// Children are placed relative to the window's corner at (602, 2), so on the screen the two
	// cover y 22..41 and 52..71.
	docked->addChild(new ProbeWidget(Rect(10, 20, 50, 20), 1, m_log, false));
	docked->addChild(new ProbeWidget(Rect(10, 50, 50, 20), 2, m_log));

	// The non-interactive child does not take the press: the window drags.
	column->onLButtonDown(615, 25);
	EXPECT_EQ(g_engine.getDraggedPanelWindow(), docked);
	column->onLButtonUp(615, 25);
	EXPECT_EQ(g_engine.getDraggedPanelWindow(), nullptr);

	// This child takes the press, so the window does not start a drag.
	column->onLButtonDown(615, 55);
	EXPECT_EQ(g_engine.getDraggedPanelWindow(), nullptr);
	column->onLButtonUp(615, 55);

	// The grip is the bottom 4 pixels: the resize request is the pointer's height from the top.
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	// The window covers y 2..101, which puts its grip at y 98..101.
	column->onLButtonDown(700, 99);
	// Reset so that the cursor checked below is the one requested by the move.
	g_requestedCursor = CURSOR_DEFAULT;
	column->onMouseMove(700, 130, true);
	EXPECT_EQ(g_requestedCursor, CURSOR_RESIZE_VERTICAL);
	EXPECT_EQ(g_engine.getDraggedPanelWindow(), nullptr);
	drainEvents();
	EXPECT_EQ(docked->getDockedRect().h, 131);
	column->onLButtonUp(700, 130);

	docked->setSavedHeight(131);
	// At 19 pixels the window is minimised and covers y 2..20. The press at 20 is within its
	// bottom 4 pixels and still drags; with one pixel more the window has a grip again, and the
	// press at 21 no longer drags.
	docked->setSize(172, 19);
	column->layoutWindows();
	column->onLButtonDown(700, 20);
	EXPECT_EQ(g_engine.getDraggedPanelWindow(), docked);
	column->onLButtonUp(700, 20);
	docked->setSize(172, 20);
	column->onLButtonDown(700, 21);
	EXPECT_EQ(g_engine.getDraggedPanelWindow(), nullptr);
	column->onLButtonUp(700, 21);
	delete column;
}

TEST_F(PanelTest, SetSizeReportsWidthThenHeightEvenWhenUnchangedAndClosingReportsTheLastHeight)
{
	GUI_PanelWindow* shown = window(100);
	shown->setSize(172, 100);
	drainEvents();
	EXPECT_EQ(g_closedReports, (Reports{{1, 172}, {2, 100}}));
	g_closedReports.clear();

	// Minimised to its title bar: no background or borders, and the saved height is reported.
	shown->setSavedHeight(100);
	shown->setSize(172, 19);
	surface().m_calls.clear();
	shown->render();
	// Argument 1 is the x of the tile's source, which tells the side borders from the other tiles.
	for(const SurfaceCall& call : surface().callsTo("drawPictureTiled"))
		EXPECT_NE(call.arguments[1], 256) << "a side border was drawn";
	EXPECT_EQ(surface().callsTo("drawPicture").size(), 5u);
	// The width and height reports of setSize have to leave the queue before the closing is
	// checked on its own.
	drainEvents();
	g_closedReports.clear();
	// The closing report comes during the deletion and not through the queue, so no drainEvents is
	// needed.
	delete shown;
	EXPECT_EQ(g_closedReports, (Reports{{CLOSED_EVENT, 100}}));

	g_closedReports.clear();
	GUI_PanelWindow* open = window(120);
	delete open;
	EXPECT_EQ(g_closedReports, (Reports{{CLOSED_EVENT, 120}}));
}

TEST_F(PanelTest, DraggedWindowsStayInTheirPanelOrInTheApplicationWindow)
{
	GUI_Panel* column = panel(400, {100, 100});
	GUI_PanelWindow* bound = column->getWindows()[1];
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	// The press is 8 pixels right of and below the corner (602, 102), and the window keeps this
	// offset to the pointer while it is dragged.
	column->onLButtonDown(610, 110);
	// A window that is not free moving keeps its x, and its y is held inside the frame, from 2 to
	// 400 - 2 - 100 = 298.
	column->onMouseMove(300, -500, true);
	EXPECT_EQ(bound->getRect().x, 602);
	EXPECT_EQ(bound->getRect().y, 2);
	column->onMouseMove(300, 5000, true);
	EXPECT_EQ(bound->getRect().y, 298);
	// Every move asks for one drop, also one that did not move the window.
	column->onMouseMove(300, 5000, true);
	EXPECT_EQ(queuedUserEvents(), 3);
	// With the drop requests thrown away the order stays as it was, so the release has to bring
	// the window back to its slot at y 102.
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	column->onLButtonUp(300, 5000);
	EXPECT_EQ(bound->getRect().y, 102);

	GUI_PanelWindow* free = window(100, 64, true);
	// Removing the first window moves the other one up, so the free-moving window gets the slot at
	// y 102, where the next press takes it.
	column->removeWindow(column->getWindows()[0], true);
	column->addWindow(free);
	free->setPanel(column);
	column->onLButtonDown(610, 110);
	column->onMouseMove(-500, -500, true);
	EXPECT_EQ(free->getRect().x, 2);
	EXPECT_EQ(free->getRect().y, 2);
	column->onMouseMove(5000, 5000, true);
	EXPECT_EQ(free->getRect().x, 800 - 2 - 172);
	EXPECT_EQ(free->getRect().y, 600 + 2 - 100);
	column->onLButtonUp(0, 0);
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	delete column;
}

// The application window resized during a drag lays the panels out anew.
TEST_F(PanelTest, ANewPanelPlaceMovesADraggedWindowsSlotButNotTheWindow)
{
	GUI_Panel* column = panel(400, {100, 100});
	GUI_PanelWindow* dragged = column->getWindows()[1];
	column->onLButtonDown(610, 110);
	column->onMouseMove(610, 250, true);
	// Drops the request to dock at the new place, so the window keeps the second slot while it is
	// drawn at 102 + 140 = 242.
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	column->setRect(Rect(500, 0, 176, 500));
	EXPECT_EQ(dragged->getRect().x, 602);
	EXPECT_EQ(dragged->getRect().y, 242);
	EXPECT_EQ(dragged->getDockedRect().x, 502);
	EXPECT_EQ(dragged->getDockedRect().y, 102);
	// The release ends the drag and puts the window into its slot, which has moved with the panel.
	column->onLButtonUp(610, 250);
	EXPECT_EQ(dragged->getRect().x, 502);
	EXPECT_EQ(dragged->getRect().y, 102);
	delete column;
}

TEST_F(PanelTest, AFreeMovingWindowIsDraggedIntoAnotherPanelThatHasRoom)
{
	GUI_Panel* left = panel(400, {100, 100}, 0, 2000);
	GUI_Panel* right = panel(400, {100}, 600, 2);
	// Makes both panels known to the engine; TearDown deletes them, so this test does not.
	g_engine.getSidePanels() = {right, left};
	GUI_PanelWindow* bound = left->getWindows()[0];
	GUI_PanelWindow* free = window(100, 64, true);
	left->addWindow(free);
	free->setPanel(left);

	// The bound window passes over the other panel without entering it.
	left->onLButtonDown(10, 10);
	left->onMouseMove(640, 10, true);
	drainEvents();
	left->onLButtonUp(640, 10);
	EXPECT_EQ(bound->getPanel(), left);

	// The free-moving window is third in the left panel, at (2, 202), and is taken 8 pixels inside
	// its corner. The pointer at (610, 150) therefore puts it at (602, 142). 150 is below the
	// middle of the right panel's window, 52, so the new slot comes after that one.
	left->onLButtonDown(10, 210);
	left->onMouseMove(610, 150, true);
	drainEvents();
	EXPECT_EQ(free->getPanel(), right);
	EXPECT_EQ(heightsOf(*left), (Heights{100, 100}));
	EXPECT_EQ(right->getWindows().back(), free);
	// While it is dragged the window follows the pointer, not its new slot.
	EXPECT_EQ(free->getRect().x, 602);
	EXPECT_EQ(free->getRect().y, 142);
	EXPECT_EQ(free->getDockedRect().y, 102);

	// The panel it is dragged over leaves it out; the engine draws it above all, and the window
	// itself marks its empty slot.
	surface().m_calls.clear();
	right->render();
	// Collects the tiles with source x 416, which mark an empty slot; arguments 5 and 6 are the
	// place they are drawn at.
	std::vector<SurfaceCall> slots;
	for(const SurfaceCall& call : surface().callsTo("drawPictureTiled"))
		if(call.arguments[1] == 416)
			slots.push_back(call);
	EXPECT_TRUE(slots.empty());
	// The surface still holds the panel's calls, but none of them was a slot tile, so the one
	// found now comes from the window.
	free->render();
	for(const SurfaceCall& call : surface().callsTo("drawPictureTiled"))
		if(call.arguments[1] == 416)
			slots.push_back(call);
	ASSERT_EQ(slots.size(), 1u);
	EXPECT_EQ(slots[0].arguments[5], 602);
	EXPECT_EQ(slots[0].arguments[6], 102);

	right->onLButtonUp(610, 150);
	EXPECT_EQ(free->getRect().y, 102);
}

// A request stays queued after its window is gone; the engine must not touch the dead window
// (ASan watches).
TEST_F(PanelTest, RequestsForAWindowClosedWhileTheyWaitAreSkipped)
{
	GUI_Panel* column = panel(400, {100, 100});
	g_engine.getSidePanels() = {column};
	GUI_PanelWindow* doomed = column->getWindows()[1];
	// The press takes the second window and the move queues a drop for it, so together with the
	// resize two requests are waiting when it is removed.
	column->onLButtonDown(610, 150);
	column->onMouseMove(610, 10, true);
	pushPanelWindowResizeEvent(doomed->getSerial(), 172, 300);
	// Removing the window also has to end its drag, or the engine would be left with a pointer to
	// a deleted window.
	column->removeWindow(doomed, true);
	EXPECT_EQ(g_engine.getDraggedPanelWindow(), nullptr);
	drainEvents();
	EXPECT_EQ(heightsOf(*column), (Heights{100}));
}

// The allocator may place a new window where a closed one was; a request for the closed one must
// not reach it.
TEST_F(PanelTest, RequestsForAClosedWindowSkipANewWindowAtItsAddress)
{
	GUI_Panel* column = panel(400, {100});
	g_engine.getSidePanels() = {column};
	// Building both windows in one buffer gives them the same address for certain. alignas is
	// needed because a plain byte array does not promise the alignment of the class.
	alignas(GUI_PanelWindow) unsigned char storage[sizeof(GUI_PanelWindow)];
	auto* closed = new(storage) GUI_PanelWindow(Rect(0, 0, 172, 100), true, 8, false);
	column->addWindow(closed);
	closed->setPanel(column);
	pushPanelWindowResizeEvent(closed->getSerial(), 172, 150);
	// With false the panel lets go of the window without deleting it. The object lives in a stack
	// buffer, so its destructor is called by hand.
	column->removeWindow(closed, false);
	closed->~GUI_PanelWindow();

	// Address, size and id equal those of the closed window, so the serial in the request is what
	// has to tell them apart.
	auto* successor = new(storage) GUI_PanelWindow(Rect(0, 0, 172, 100), true, 8, false);
	column->addWindow(successor);
	successor->setPanel(column);
	drainEvents();
	// A height of 150 here would mean that the old request had reached the new window.
	EXPECT_EQ(heightsOf(*column), (Heights{100, 100}));
	// The panel is deleted later, in TearDown, so the window has to leave it before the buffer
	// goes out of scope.
	column->removeWindow(successor, false);
	successor->~GUI_PanelWindow();
}
}
