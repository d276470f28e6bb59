/*
 * Builds the window of an open container and keeps it in step with the container's state.
 * openContainerWindow makes the frame and the empty content area, then refreshContainerWindow
 * fills in the title, optional buttons, slots and page bar; later changes go through that same
 * refresh. Widgets report to onContainerWindowEvent with the container's index packed into the
 * event id, so one handler serves every container window. Nothing about the container is kept
 * here: each call fetches it again by index and has to cope with it being gone.
 */
#include "ui/panels/ContainerWindow.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "game/OpenContainer.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Content.h"
#include "gui/GUI_DynamicLabel.h"
#include "gui/GUI_Icon.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/Skin.h"
#include "ui/panels/GUI_ContainerContainer.h"
#include "ui/panels/GUI_ContainerImage.h"
#include "ui/panels/GUI_ContainerItem.h"
#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"

#include <algorithm>
#include <cstdio>

namespace
{
enum ContainerElement : std::int32_t
{
	ELEMENT_MINIMISE = 1000,
	ELEMENT_UP = 1006,
	ELEMENT_SEARCH = 1007,
	ELEMENT_CONTENT = 1008,
	ELEMENT_TITLE = 1009,
	ELEMENT_PAGE_LABEL = 1010,
	ELEMENT_PREVIOUS_PAGE = 1011,
	ELEMENT_NEXT_PAGE = 1012,
	ELEMENT_PAGE_BAR = 1013
};

// Window heights count 40 px per row, while the slots themselves are placed 37 px apart; a 32 px
// slot thus leaves a gap of 5 px.
const std::int32_t ROW_HEIGHT = 40;
const std::int32_t COLUMNS = 4;
const std::int32_t SLOT_STEP = 37;
const std::int32_t PAGE_BAR_HEIGHT = 24;
// The page bar's top lies this far above the window's bottom.
const std::int32_t PAGE_BAR_OFFSET = 30;
const std::int32_t MIN_HEIGHT = 60;
const std::int32_t CONTENT_FRAME = 40;
// The low 16 bits of a packed id hold the event; the container's index is above them.
const std::uint32_t EVENT_MASK = 0xFFFF;

struct Point
{
	std::int32_t x;
	std::int32_t y;
};

GUI_Icon* makeIcon(const Rect& rect, Point normal, Point pressed, std::int32_t elementId, const char* tooltip,
	std::uint32_t eventId, std::uint8_t index)
{
	return dialogIcon(rect, normal.x, normal.y, pressed.x, pressed.y, elementId, tooltip, onContainerWindowEvent,
		packContainerEvent(eventId, index));
}

std::int32_t windowId(std::uint8_t index)
{
	return PANEL_WINDOW_FIRST_CONTAINER + index;
}

GUI_ContainerContainer* findContent(GUI_PanelWindow& window)
{
	return window.findChildAs<GUI_ContainerContainer>(ELEMENT_CONTENT);
}

// Adds the child when it should be there and is not, removes it when it is there and should not.
template<typename Holder, typename Make>
void keepChild(Holder& holder, std::int32_t elementId, bool wanted, Make make)
{
	// make runs only when the child is wanted and missing; one that is already there is left
	// untouched.
	GUI_Element* child = holder.findChild(elementId);
	if(child && !wanted)
		holder.removeChild(child);
	else if(!child && wanted)
		holder.addChild(make());
}

void fillSlots(GUI_PanelWindow& window, const OpenContainer& container, std::uint8_t index)
{
	GUI_ContainerContainer* content = findContent(window);
	if(!content)
		return;
	// The slots are rebuilt from nothing each time, one per unit of capacity, so empty slots are
	// there to drop things into.
	content->clearChildren(false);
	for(std::int32_t slot = 0; slot < container.getCapacity(); ++slot)
	{
		// Slot 5 is in column 1 of row 1: x = 8 + 37 = 45, y = 37 - 6 = 31.
		auto* item = new GUI_ContainerItem(
			Rect(8 + SLOT_STEP * (slot % COLUMNS), SLOT_STEP * (slot / COLUMNS) - 6, 32, 32), index, size_t(slot), 0);
		item->setInteractive();
		content->addChild(item, false);
	}
	std::int32_t pageBar = container.hasPages() ? PAGE_BAR_HEIGHT : 0;
	// The limits depend on the page bar: the smallest height is 60 without it and 84 with it. The
	// largest is taken from the content's height, so it must be worked out after the slots are
	// added.
	window.setMinHeight(MIN_HEIGHT + pageBar);
	window.setMaxHeight(content->getContentHeight() + CONTENT_FRAME + pageBar);
	content->updateScrollRange();
}

// Page numbers from 1; a container of no capacity is one page, whatever the server said.
void pageOf(const OpenContainer& container, std::uint32_t& page, std::uint32_t& pages)
{
	std::uint32_t capacity = container.getCapacity();
	std::uint32_t total = container.getSize();
	// With a capacity of 20, a first index of 20 and 45 items in total, this gives page 20 / 20 +
	// 1 = 2 of (45 - 1) / 20 + 1 = 3. The checks for zero avoid a division by zero and keep the
	// unsigned total - 1 from wrapping.
	page = capacity ? container.getFirstIndex() / capacity + 1 : 1;
	pages = capacity && total ? (total - 1) / capacity + 1 : 1;
}

void refreshPageBar(GUI_PanelWindow& window, const OpenContainer& container, std::uint8_t index)
{
	keepChild(window, ELEMENT_PAGE_BAR, container.hasPages(), [&] {
		const Rect& rect = window.getRect();
		auto* bar = new GUI_Content(Rect(2, rect.h - PAGE_BAR_OFFSET, 168, PAGE_BAR_HEIGHT), ELEMENT_PAGE_BAR);
		bar->setInteractive();
		return bar;
	});
	// Fetched after keepChild, which may just have added or removed the bar.
	auto* bar = window.findChildAs<GUI_Content>(ELEMENT_PAGE_BAR);
	if(!bar)
		return;
	std::uint32_t page = 1;
	std::uint32_t pages = 1;
	pageOf(container, page, pages);
	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "Page %u of %u", page, pages);
	if(auto* label = bar->findChildAs<GUI_Label>(ELEMENT_PAGE_LABEL))
		label->setText(g_formatBuffer);
	else
	{
		label = new GUI_Label(Rect(88, 9, 0, 0), g_formatBuffer, ELEMENT_PAGE_LABEL, 168, 168, 168);
		label->setFont(2);
		label->setAlignment(2);
		bar->addChild(label);
	}
	// The arrows exist only where there is a page to go to: none to the left on page 1, none to
	// the right on the last.
	keepChild(*bar, ELEMENT_PREVIOUS_PAGE, page >= 2, [&] {
		return makeIcon(Rect(6, 3, 18, 18), {306, 200}, {458, 398}, ELEMENT_PREVIOUS_PAGE, "",
			CONTAINER_EVENT_PREVIOUS_PAGE, index);
	});
	keepChild(*bar, ELEMENT_NEXT_PAGE, page < pages, [&] {
		return makeIcon(Rect(135, 3, 18, 18), {324, 200}, {404, 398}, ELEMENT_NEXT_PAGE, "",
			CONTAINER_EVENT_NEXT_PAGE, index);
	});
}

// A window in a side panel is removed through that panel; one without a panel is closed by the
// engine.
void removeWindow(GUI_PanelWindow& window)
{
	if(GUI_Panel* panel = window.getPanel())
		panel->removeWindow(&window, true);
	else
		g_engine.closePanelWindow(&window);
}

// Fits the content to a new window height, leaving room for the page bar, and moves the bar along
// with the window's bottom edge. If the container is already gone, it is treated as having no
// pages.
void resizeContent(GUI_PanelWindow& window, std::uint8_t index, std::int32_t height)
{
	GUI_ContainerContainer* content = findContent(window);
	OpenContainer* container = g_game.getOpenContainer(index);
	bool paged = container && container->hasPages();
	if(content)
	{
		Rect rect = content->getRect();
		rect.h = height - FRAME_EXTRA_HEIGHT - (paged ? PAGE_BAR_HEIGHT : 0);
		content->setRect(rect);
	}
	GUI_Element* bar = window.findChild(ELEMENT_PAGE_BAR);
	if(paged && bar)
	{
		Rect rect = bar->getRect();
		rect.y = window.getRect().y + height - PAGE_BAR_OFFSET;
		bar->setRect(rect);
	}
}

void seek(std::uint8_t index, bool forward)
{
	OpenContainer* container = g_game.getOpenContainer(index);
	if(!container)
		return;
	std::uint16_t first = container->getFirstIndex();
	std::uint16_t capacity = container->getCapacity();
	// Going back stops at 0: a first index of 10 with a capacity of 20 would otherwise wrap around
	// in 16 bits. Going forward has no check here; the next arrow is shown only while a later page
	// exists.
	std::uint16_t target = forward ? std::uint16_t(first + capacity) : (first < capacity ? 0 : first - capacity);
	g_game.sendSeekInContainer(index, target);
}
}

std::uint32_t packContainerEvent(std::uint32_t eventId, std::uint8_t index)
{
	// Event 1012 of container 3 becomes 3 * 65536 + 1012 = 197620. The event id must fit in 16
	// bits, or it would spill into the index.
	return (std::uint32_t(index) << 16) | eventId;
}

void openContainerWindow(std::uint8_t index)
{
	if(GUI_PanelWindow* open = g_engine.findPanelWindow(windowId(index)))
	{
		refreshContainerWindow(index, open);
		return;
	}
	OpenContainer* container = g_game.getOpenContainer(index);
	if(!container)
		return;
	// The first height follows the items present, not the capacity: 9 items need (9 + 3) / 4 = 3
	// rows, or 120 px. An empty container still gets one row.
	std::int32_t rows = std::max<std::int32_t>(1, (std::int32_t(container->getItems().size()) + COLUMNS - 1) / COLUMNS);
	std::int32_t contentHeight = rows * ROW_HEIGHT;
	std::int32_t height = contentHeight + FRAME_EXTRA_HEIGHT + (container->hasPages() ? PAGE_BAR_HEIGHT : 0);
	auto* window = new GUI_PanelWindow(Rect(0, 0, FRAME_WINDOW_WIDTH, height), true, windowId(index), true);
	window->setHandler(onContainerWindowEvent, packContainerEvent(CONTAINER_EVENT_WIDTH, index),
		packContainerEvent(CONTAINER_EVENT_HEIGHT, index), packContainerEvent(CONTAINER_EVENT_CLOSED, index));
	window->addChild(new GUI_ContainerImage(Rect(2, 0, 12, 12), index, 0));
	window->addChild(makeIcon(Rect(147, 0, 12, 12), {234, 98}, {234, 110}, ELEMENT_MINIMISE,
		"Maximise or minimise window", CONTAINER_EVENT_MINIMISE, index));
	window->addChild(
		makeIcon(Rect(159, 0, 12, 12), {222, 98}, {222, 110}, 0, "Close this window", CONTAINER_EVENT_CLOSE, index));
	auto* content = new GUI_ContainerContainer(Rect(2, 13, 168, contentHeight), index, window, ELEMENT_CONTENT);
	content->setInteractive();
	// The content area must be in the window before the refresh, because fillSlots looks it up
	// there and does nothing without it.
	window->addChild(content);
	// The window is passed directly, so the refresh does not depend on finding it by id before it
	// is docked.
	refreshContainerWindow(index, window);
	if(dockOrDiscard(window, -1))
		container->clearRefresh();
}

void refreshContainerWindow(std::uint8_t index, GUI_PanelWindow* window)
{
	OpenContainer* container = g_game.getOpenContainer(index);
	if(!container)
	{
		// The window is not removed here but by the handler of the pushed event, as the caller may
		// still be using it.
		pushGuiEvent(onContainerWindowEvent, packContainerEvent(CONTAINER_EVENT_GONE, index), 0);
		return;
	}
	if(!window && !(window = g_engine.findPanelWindow(windowId(index))))
		return;
	if(auto* title = window->findChildAs<GUI_DynamicLabel>(ELEMENT_TITLE))
		title->setText(container->getName());
	else
		window->addChild(new GUI_DynamicLabel(Rect(FRAME_TITLE_X, FRAME_TITLE_Y, 90, 14), container->getName(), ELEMENT_TITLE, 144, 144, 144));
	keepChild(*window, ELEMENT_UP, container->hasParent(), [&] {
		return makeIcon(Rect(135, 0, 12, 12), {246, 98}, {246, 110}, ELEMENT_UP, "Show higher container",
			CONTAINER_EVENT_UP, index);
	});
	// Must come after the up button is settled, since the place depends on it: x is 119 beside the
	// up button and 131 without it.
	keepChild(*window, ELEMENT_SEARCH, container->hasSearchButton(), [&] {
		std::int32_t x = window->findChild(ELEMENT_UP) ? 119 : 131;
		return makeIcon(Rect(x, 0, 12, 12), {260, 340}, {260, 352}, ELEMENT_SEARCH,
			"Search for items stored in your depot, supply stash and your inbox", CONTAINER_EVENT_SEARCH, index);
	});
	fillSlots(*window, *container, index);
	refreshPageBar(*window, *container, index);
}

void onContainerWindowEvent(std::uint32_t packedEventId, std::int32_t value)
{
	auto index = std::uint8_t(packedEventId >> 16);
	std::uint32_t eventId = packedEventId & EVENT_MASK;
	GUI_PanelWindow* window = g_engine.findPanelWindow(windowId(index));
	// An event may arrive after its window is gone; it is then dropped.
	if(!window)
		return;
	switch(eventId)
	{
		case CONTAINER_EVENT_MINIMISE:
			toggleMinimised(*window, findContent(*window),
				window->findChildAs<GUI_Content>(ELEMENT_PAGE_BAR), ELEMENT_MINIMISE);
			break;
		case CONTAINER_EVENT_CLOSE:
			// Closing by the user tells the server; CONTAINER_EVENT_GONE below removes the window
			// without a message.
			g_game.sendCloseContainer(index);
			removeWindow(*window);
			break;
		case CONTAINER_EVENT_GONE:
			removeWindow(*window);
			break;
		case CONTAINER_EVENT_HEIGHT:
			resizeContent(*window, index, value);
			break;
		case CONTAINER_EVENT_UP:
			// Only asks the server; the window itself is not changed here.
			g_game.sendUpContainer(index);
			break;
		case CONTAINER_EVENT_PREVIOUS_PAGE:
		case CONTAINER_EVENT_NEXT_PAGE:
			seek(index, eventId == CONTAINER_EVENT_NEXT_PAGE);
			break;
		case CONTAINER_EVENT_REBUILD:
			refreshContainerWindow(index, window);
			break;
		default:
			break;
	}
}
