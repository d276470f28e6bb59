#include "PanelFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "engine/MouseMode.h"
#include "game/Game.h"
#include "game/OpenContainer.h"
#include "gui/GUI_Content.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/panels/ContainerWindow.h"
#include "world/ItemUI.h"

#include <SDL.h>

namespace
{
class ContainerWindow : public PanelTest
{
protected:
	// Screen point inside slot i of the window of container 0, unscrolled.
	static std::pair<std::int32_t, std::int32_t> slotPoint(std::size_t slot)
	{
		const Rect& rect = window(64)->getRect();
		return {rect.x + 10 + 37 * std::int32_t(slot % 4) + 16, rect.y + 17 + 37 * std::int32_t(slot / 4) + 16};
	}

	static const Position& targetOfMoveDialog() { return g_engine.getThingLocation(1).m_position; }

	// A stack of ten in the inventory's backpack slot and container 0 open with 3 of 8 slots
	// filled: the screen point of the backpack slot.
	static std::pair<std::int32_t, std::int32_t> stackBesideOpenBag()
	{
		g_game.onInventoryItem(3, makeItem(2000, 10));
		openContainer(0, 8, 3);
		const Rect& inventory = window(1)->getRect();
		return {inventory.x + 46 + 16, inventory.y + 42 + 16};
	}

	static GUI_Content* pageBar() { return static_cast<GUI_Content*>(window(64)->findChild(1013)); }
};
}

TEST_F(ContainerWindow, TheWindowIsSizedByItemsAndLimitedByCapacity)
{
	struct Case
	{
		std::uint8_t capacity;
		std::size_t items;
		std::int32_t height;
		std::int32_t maxHeight;
	};
	const Case cases[] = {
		{20, 20, 219, 214},
		{20, 0, 59, 214},
		{8, 3, 59, 103},
	};
	for(const Case& c : cases)
	{
		openContainer(0, c.capacity, c.items);
		ASSERT_NE(window(64), nullptr);
		EXPECT_EQ(window(64)->getRect().h, c.height) << int(c.capacity) << " " << c.items;
		EXPECT_EQ(window(64)->getMinHeight(), 60);
		EXPECT_EQ(window(64)->getMaxHeight(), c.maxHeight);
		onContainerWindowEvent(packContainerEvent(1002, 0), 0);
		g_game.onCloseContainer(0);
	}
}

TEST_F(ContainerWindow, SlotsSitInFourColumnsWhetherFilledOrNot)
{
	openContainer(0, 8, 5);
	const Rect& rect = window(64)->getRect();
	surface().m_calls.clear();
	window(64)->render();
	std::vector<std::pair<std::int64_t, std::int64_t>> frames;
	for(const SurfaceCall& call : surface().callsTo("drawPicture"))
		if(call.arguments[1] == 186 && call.arguments[2] == 64)
			frames.emplace_back(call.arguments[3] - rect.x, call.arguments[4] - rect.y);
	EXPECT_EQ(frames, (std::vector<std::pair<std::int64_t, std::int64_t>>{
						  {9, 16}, {46, 16}, {83, 16}, {120, 16}, {9, 53}, {46, 53}, {83, 53}, {120, 53}}));
}

TEST_F(ContainerWindow, PagesAndTheirButtons)
{
	struct Case
	{
		std::uint8_t capacity;
		std::uint16_t total;
		std::uint16_t first;
		const char* text;
		bool previous;
		bool next;
	};
	const Case cases[] = {
		{8, 20, 8, "Page 2 of 3", true, true},
		{8, 20, 0, "Page 1 of 3", false, true},
		{8, 20, 16, "Page 3 of 3", true, false},
		{8, 0, 0, "Page 1 of 1", false, false},
		// No capacity: one page, however many items the server claims.
		{0, 20, 8, "Page 1 of 1", false, false},
	};
	// One window for all: each open replaces the container and refreshes the same window.
	for(const Case& c : cases)
	{
		openContainer(0, c.capacity, 0, true, true, c.total, c.first);
		GUI_Content* bar = pageBar();
		ASSERT_NE(bar, nullptr);
		auto* label = static_cast<GUI_Label*>(bar->findChild(1010));
		ASSERT_NE(label, nullptr);
		EXPECT_EQ(label->getText(), c.text);
		EXPECT_EQ(bar->findChild(1011) != nullptr, c.previous) << c.text;
		EXPECT_EQ(bar->findChild(1012) != nullptr, c.next) << c.text;
	}
	EXPECT_EQ(window(64)->getMinHeight(), 84);
	// Unpaged again: the bar goes.
	openContainer(0, 8, 2);
	EXPECT_EQ(pageBar(), nullptr);
}

TEST_F(ContainerWindow, TheUpButtonFollowsTheParentAndTheSearchButtonKeepsItsPlace)
{
	auto open = [](bool parent, bool search) {
		g_game.onOpenContainer(0, makeItem(1988), "bag", 4, parent, search, true, false, 0, 0, {});
	};
	open(false, true);
	const Rect& rect = window(64)->getRect();
	ASSERT_NE(window(64)->findChild(1007), nullptr);
	EXPECT_EQ(window(64)->findChild(1007)->getRect().x - rect.x, 131);
	open(true, true);
	EXPECT_NE(window(64)->findChild(1006), nullptr);
	EXPECT_EQ(window(64)->findChild(1007)->getRect().x - rect.x, 131);
	open(false, false);
	EXPECT_EQ(window(64)->findChild(1006), nullptr);
	EXPECT_EQ(window(64)->findChild(1007), nullptr);
	open(true, true);
	EXPECT_EQ(window(64)->findChild(1007)->getRect().x - rect.x, 119);
}

TEST_F(ContainerWindow, TheCloseButtonRemovesTheWindowAtOnceAndAServerCloseLater)
{
	openContainer(0, 8, 1);
	onContainerWindowEvent(packContainerEvent(1001, 0), 1);
	EXPECT_EQ(window(64), nullptr);
	// The reply of the server finds no window.
	g_game.onCloseContainer(0);
	drawPanels();
	onContainerWindowEvent(packContainerEvent(1001, 0), 1);

	// Closed by the server: the window notices on its next frame.
	openContainer(1, 8, 1);
	ASSERT_NE(window(65), nullptr);
	g_game.onCloseContainer(1);
	drawPanels();
	EXPECT_EQ(window(65), nullptr);
}

TEST_F(ContainerWindow, AChangedContainerIsRebuiltAfterTheDrawThatNoticedIt)
{
	openContainer(0, 8, 3);
	GUI_PanelWindow* shown = window(64);
	// A new container in the same slot with a different capacity, while its window is drawn: the
	// slots being drawn must outlive the frame.
	g_game.onOpenContainer(0, makeItem(1988), "chest", 16, false, false, true, false, 0, 0, {});
	g_game.getOpenContainer(0)->setItems({});
	drawPanels();
	drawPanels();
	EXPECT_EQ(window(64), shown);
	EXPECT_EQ(window(64)->getMaxHeight(), 4 * 37 + 29);
}

TEST_F(ContainerWindow, DropsTargetTheSlotOrTheFreeAreaUnlessLocked)
{
	auto [fromX, fromY] = stackBesideOpenBag();

	// A stack asks for the count: the dialog's target is where it was dropped.
	auto [emptyX, emptyY] = slotPoint(3);
	drag(fromX, fromY, emptyX, emptyY);
	EXPECT_EQ(targetOfMoveDialog(), Position(0xFFFF, 64, 3));
	EXPECT_EQ(g_engine.getMouseMode(), MOUSE_MODE_NONE);
	// The Move Items dialog on top would take the next drag.
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();

	// Below the slots, inside the content area.
	const Rect& rect = window(64)->getRect();
	drag(fromX, fromY, rect.x + 150, rect.y + rect.h - 8);
	EXPECT_EQ(targetOfMoveDialog(), Position(0xFFFF, 64, 255));
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();

	g_engine.setThingLocation(1, 0, 0, 0, 0, 0, 0);
	openContainer(0, 8, 3, false);
	drag(fromX, fromY, emptyX, emptyY);
	EXPECT_EQ(targetOfMoveDialog(), Position(0, 0, 0)) << "nothing is dropped into a locked container";
	EXPECT_EQ(g_engine.getMouseMode(), MOUSE_MODE_NONE);
}

TEST_F(ContainerWindow, AnEmptySlotForgetsTheDropHoverOnceThePointerLeaves)
{
	auto [fromX, fromY] = stackBesideOpenBag();
	auto [emptyX, emptyY] = slotPoint(3);
	drag(fromX, fromY, emptyX, emptyY);
	ASSERT_EQ(targetOfMoveDialog(), Position(0xFFFF, 64, 3));
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();

	// The next drag has a single motion event, the one that starts it, and ends below the slots:
	// the empty slot the pointer left takes nothing, the free area below the slots takes the drop.
	g_engine.setThingLocation(1, 0, 0, 0, 0, 0, 0);
	const Rect& rect = window(64)->getRect();
	drawPanels();
	g_tickStamp += 1000;
	g_engine.onMouseMove(fromX, fromY);
	g_engine.onLButtonDown(fromX, fromY);
	g_tickStamp += 1000;
	g_engine.onMouseMove(rect.x + 150, rect.y + rect.h - 8);
	g_tickStamp += 1000;
	g_engine.onLButtonUp(rect.x + 150, rect.y + rect.h - 8);
	drainEvents();
	EXPECT_EQ(targetOfMoveDialog(), Position(0xFFFF, 64, 255));
}

// A quick hand gives one motion event between press and release; the drag begins with it.
TEST_F(ContainerWindow, ADragWhoseOnlyMoveLandsOnASlotDropsThere)
{
	auto [fromX, fromY] = stackBesideOpenBag();
	auto [emptyX, emptyY] = slotPoint(3);
	const Rect& inventory = window(1)->getRect();
	const struct
	{
		const char* what;
		std::int32_t x, y;
		Position target;
	} cases[] = {
		{"an empty container slot", emptyX, emptyY, Position(0xFFFF, 64, 3)},
		{"an inventory slot", inventory.x + 83 + 16, inventory.y + 93 + 16, Position(0xFFFF, 10, 0)},
	};
	for(const auto& test : cases)
	{
		g_engine.setThingLocation(1, 0, 0, 0, 0, 0, 0);
		drawPanels();
		g_tickStamp += 1000;
		g_engine.onMouseMove(fromX, fromY);
		g_engine.onLButtonDown(fromX, fromY);
		g_tickStamp += 1000;
		g_engine.onMouseMove(test.x, test.y);
		g_tickStamp += 1000;
		g_engine.onLButtonUp(test.x, test.y);
		drainEvents();
		EXPECT_EQ(targetOfMoveDialog(), test.target) << test.what;
		EXPECT_EQ(g_engine.getMouseMode(), MOUSE_MODE_NONE) << test.what;
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
}

TEST_F(ContainerWindow, AContainerItemDraggedOntoAnEquipmentSlot)
{
	std::vector<std::unique_ptr<ItemUI>> items;
	items.push_back(makeItem(3031, 25));
	g_game.onOpenContainer(0, makeItem(1988), "bag", 8, false, false, true, false, 1, 0, std::move(items));
	auto [x, y] = slotPoint(0);
	const Rect& inventory = window(1)->getRect();
	drag(x, y, inventory.x + 83 + 16, inventory.y + 93 + 16);
	const ThingLocation& source = g_engine.getThingLocation(0);
	EXPECT_EQ(source.m_position, Position(0xFFFF, 64, 0));
	EXPECT_EQ(source.m_thingId, 3031);
	EXPECT_EQ(targetOfMoveDialog(), Position(0xFFFF, 10, 0));
}
