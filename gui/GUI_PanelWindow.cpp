/*
 * Turns pointer input on a docked window into child presses, resizes or drags, and draws the frame
 * around its children. A left press is offered to the children first, then to the grip, and only
 * what both decline starts a drag. During a drag onMouseMove moves just the shown rect, and drags
 * and resizes alike queue events that carry the serial number. Release and cancel both go through
 * endDrag, which puts a dragged window back on its docked rect. The constructor enters the window
 * in a table that findLive reads, and the destructor takes it out.
 */
#include "gui/GUI_PanelWindow.h"

#include "engine/Cursors.h"
#include "engine/Engine.h"
#include "gui/GUI_Element.h"
#include "gui/GUI_Panel.h"
#include "gui/Skin.h"

#include <algorithm>
#include <unordered_map>

namespace
{
const std::int32_t GRIP_HEIGHT = 4;
const std::int32_t MARGIN = 2;

// The live windows by serial number; serial numbers are never reused.
std::unordered_map<std::uint64_t, GUI_PanelWindow*>& liveWindows()
{
	// Built on first use, so a window made during static initialisation already finds the table
	// ready.
	static std::unordered_map<std::uint64_t, GUI_PanelWindow*> windows;
	return windows;
}

std::uint64_t g_lastSerial = 0;
}

GUI_PanelWindow::GUI_PanelWindow(const Rect& rect, bool resizable, std::int32_t panelWindowId, bool freeMoving)
	: m_serial(++g_lastSerial), m_panelWindowId(panelWindowId), m_resizable(resizable), m_freeMoving(freeMoving)
{
	// No drag can be running yet, so this sets the docked and the shown rect alike.
	setRect(rect, true);
	m_savedHeight = m_dockedRect.h;
	liveWindows().emplace(m_serial, this);
}

GUI_PanelWindow::~GUI_PanelWindow()
{
	// The window leaves the table first, so a handler that calls findLive during the closed event
	// already gets nullptr.
	liveWindows().erase(m_serial);
	clearChildren();
	if(m_handler)
		m_handler(m_closedEventId, isMinimised() ? m_savedHeight : m_shownRect.h);
	// The engine holds a plain pointer to the dragged window, which would dangle if the window
	// died in mid-drag.
	if(g_engine.getDraggedPanelWindow() == this)
		g_engine.setDraggedPanelWindow(nullptr);
}

GUI_PanelWindow* GUI_PanelWindow::findLive(std::uint64_t serial)
{
	auto found = liveWindows().find(serial);
	return found == liveWindows().end() ? nullptr : found->second;
}

void GUI_PanelWindow::setHandler(GuiEventHandler handler, std::uint32_t widthEventId, std::uint32_t heightEventId,
	std::uint32_t closedEventId)
{
	m_handler = handler;
	m_widthEventId = widthEventId;
	m_heightEventId = heightEventId;
	m_closedEventId = closedEventId;
}

void GUI_PanelWindow::setRect(const Rect& rect, bool docked)
{
	if(docked)
	{
		m_dockedRect = rect;
		// A dragged window stays under the pointer while its panel lays its slot out anew: after
		// a reordering drop, or when the application window is resized during the drag.
		if(m_dragging)
			return;
	}
	// The shift is the distance from the old shown corner, so it must be taken before m_shownRect
	// is overwritten. Going from y 20 to y 50 moves the children down by 30.
	m_children.offset(rect.x - m_shownRect.x, rect.y - m_shownRect.y);
	m_shownRect = rect;
}

void GUI_PanelWindow::setSize(std::int32_t width, std::int32_t height)
{
	// The corner stays put, so the children need no shift. The panel is not laid out here;
	// relayoutPanel is a separate call.
	m_dockedRect.w = width;
	m_dockedRect.h = height;
	m_shownRect.w = width;
	m_shownRect.h = height;
	if(m_handler)
	{
		pushGuiEvent(m_handler, m_widthEventId, width);
		pushGuiEvent(m_handler, m_heightEventId, height);
	}
}

void GUI_PanelWindow::relayoutPanel()
{
	if(m_panel)
		m_panel->layoutWindows();
}

Rect GUI_PanelWindow::gripRect() const
{
	// The grip lies inside the window: at y 100 and height 80 it covers the rows 176 to 179.
	return Rect(m_shownRect.x, m_shownRect.y + m_shownRect.h - GRIP_HEIGHT, m_shownRect.w, GRIP_HEIGHT);
}

bool GUI_PanelWindow::onGrip(std::int32_t x, std::int32_t y) const
{
	return m_resizable && !isMinimised() && gripRect().contains(x, y);
}

ItemUI* GUI_PanelWindow::hitTest(std::int32_t x, std::int32_t y)
{
	return m_children.hitTest(x, y);
}

void GUI_PanelWindow::onLButtonDown(std::int32_t x, std::int32_t y)
{
	// Children come first, so a widget that takes the press wins even where it overlaps the grip.
	if(m_children.press(x, y, true))
		return;
	if(onGrip(x, y))
	{
		m_resizing = true;
		// Subtracting the size lets a later pointer position give the new size directly. A press
		// at y 178 on a window 80 high stores 98, and moving to y 190 then asks for a height of
		// 92.
		m_grabX = x - m_shownRect.w;
		m_grabY = y - m_shownRect.h;
		return;
	}
	m_dragging = true;
	m_grabX = x - m_shownRect.x;
	m_grabY = y - m_shownRect.y;
	g_engine.setDraggedPanelWindow(this);
}

void GUI_PanelWindow::onRButtonDown(std::int32_t x, std::int32_t y)
{
	m_children.press(x, y, false);
}

void GUI_PanelWindow::onMouseWheel(std::int32_t x, std::int32_t y, bool up)
{
	m_children.wheel(x, y, up);
}

void GUI_PanelWindow::endDrag()
{
	if(m_dragging)
	{
		g_engine.setDraggedPanelWindow(nullptr);
		m_dragging = false;
		// Copies the slot into the shown rect, including any change the panel made to the slot
		// during the drag.
		setRect(m_dockedRect, false);
	}
	m_resizing = false;
}

void GUI_PanelWindow::onLButtonUp(std::int32_t x, std::int32_t y)
{
	// The window returns to its slot before the children hear the release, so they are back at
	// their docked positions by then. For a press that a child took neither flag is set, and
	// endDrag changes nothing.
	endDrag();
	m_children.release(x, y, true);
}

void GUI_PanelWindow::onRButtonUp(std::int32_t x, std::int32_t y)
{
	m_children.release(x, y, false);
}

void GUI_PanelWindow::cancelPress()
{
	endDrag();
	m_children.cancelPress();
}

void GUI_PanelWindow::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(m_dragging)
	{
		std::int32_t previousY = m_shownRect.y;
		if(m_freeMoving)
			moveFree(x - m_grabX, y - m_grabY);
		else
			moveWithinPanel(m_shownRect.x, y - m_grabY);
		// The drop point leads in the direction of the move: the top edge going up, the bottom
		// edge going down.
		std::int32_t dropY = m_shownRect.y > previousY ? m_shownRect.y + m_shownRect.h : m_shownRect.y;
		// A window 80 high that moves from y 100 to 105 reports 185, its bottom edge; moving back
		// to 103 reports 103. Without vertical movement the top edge counts.
		pushPanelWindowDropEvent(m_serial, m_shownRect.x + m_shownRect.w / 2, dropY);
		return;
	}
	if(m_resizing)
	{
		// The width is passed on unchanged. m_minHeight and m_maxHeight are not applied here, so
		// the requested height may lie outside them.
		pushPanelWindowResizeEvent(m_serial, m_shownRect.w, y - m_grabY);
		g_requestedCursor = CURSOR_RESIZE_VERTICAL;
		return;
	}
	// The children hear moves outside the window too, then with a false flag.
	m_children.move(x, y, inside && containsPoint(x, y));
	if(onGrip(x, y))
		g_requestedCursor = CURSOR_RESIZE_VERTICAL;
}

void GUI_PanelWindow::moveWithinPanel(std::int32_t x, std::int32_t y)
{
	if(m_panel)
	{
		// The top limit is checked last, so a window taller than the panel keeps its top edge
		// visible. In a panel at y 0 and 200 high, a window of height 80 can move between y 2 and
		// y 118.
		const Rect& panel = m_panel->getRect();
		if(y + m_shownRect.h > panel.y + panel.h - MARGIN)
			y = panel.y + panel.h - MARGIN - m_shownRect.h;
		if(y < panel.y + MARGIN)
			y = panel.y + MARGIN;
	}
	setRect(Rect(x, y, m_shownRect.w, m_shownRect.h), false);
}

// The bottom limit lets the window overhang the application window's lower edge by the margin.
void GUI_PanelWindow::moveFree(std::int32_t x, std::int32_t y)
{
	std::int32_t width = g_engine.getWindowWidth();
	std::int32_t height = g_engine.getWindowHeight();
	if(x + m_shownRect.w > width - MARGIN)
		x = width - MARGIN - m_shownRect.w;
	if(y + m_shownRect.h > height + MARGIN)
		y = height + MARGIN - m_shownRect.h;
	// Applying the lower limits last keeps the top left corner in view when the window is larger
	// than the application window.
	setRect(Rect(std::max(x, MARGIN), std::max(y, MARGIN), m_shownRect.w, m_shownRect.h), false);
}

void GUI_PanelWindow::renderFrame()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	const Rect& d = m_dockedRect;
	std::int32_t sx = m_shownRect.x;
	std::int32_t sy = m_shownRect.y;
	std::int32_t sw = m_shownRect.w;
	std::int32_t sh = m_shownRect.h;
	// Marks the slot the dragged window left; drawn first so that the window covers it where they
	// overlap.
	if(m_dragging)
		surface->drawPictureTiled(SKIN_SHEET, 416, 416, 96, 96, d.x, d.y, d.w, d.h);
	if(!m_resizable)
	{
		surface->drawPictureTiled(SKIN_SHEET, 0, 0, 96, 96, sx, sy, sw, sh);
		return;
	}
	// The frame reaches 2 pixels beyond the rect at the left, top and right. The top strip ends at
	// sy + 13 and the bottom strip starts at sy + sh - 6.
	surface->drawPicture(SKIN_SHEET, 98, 178, sx - 2, sy - 2, 4, 15);
	surface->drawPictureTiled(SKIN_SHEET, 2, 178, 96, 15, sx + 2, sy - 2, sw - 4, 15);
	surface->drawPicture(SKIN_SHEET, 102, 178, sx + sw - 2, sy - 2, 4, 15);
	surface->drawPicture(SKIN_SHEET, 98, 193, sx - 2, sy + sh - 6, 4, 4);
	surface->drawPictureTiled(SKIN_SHEET, 2, 193, 96, 4, sx + 2, sy + sh - 6, sw - 4, 4);
	surface->drawPicture(SKIN_SHEET, 102, 193, sx + sw - 2, sy + sh - 6, 4, 4);
	if(!m_dragging)
	{
		surface->drawPicture(SKIN_SHEET, 308, 198, sx + sw, sy + sh - 2, 2, 2);
		surface->drawPictureTiled(SKIN_SHEET, 210, 198, 96, 2, sx - 2, sy + sh - 2, sw + 2, 2);
	}
	if(!isMinimised())
	{
		// Fills the gap between the two strips: with a height of 100 it is 81 pixels high, from 13
		// to 94. At 20, the smallest height that is not minimised, one row is left; below that
		// there is nothing to fill.
		surface->drawPictureTiled(SKIN_SHEET, 0, 0, 96, 96, sx + 2, sy + 13, sw - 4, sh - 19);
		surface->drawPictureTiled(SKIN_SHEET, 256, 0, 4, 96, sx - 2, sy + 13, 4, sh - 19);
		surface->drawPictureTiled(SKIN_SHEET, 260, 0, 4, 96, sx + sw - 2, sy + 13, 4, sh - 19);
	}
}

void GUI_PanelWindow::render()
{
	renderFrame();
	m_children.render();
	Surface* surface = g_engine.getSurface().get();
	// Drawn after the children, so it lies on top of them.
	if(surface && m_resizable && !isMinimised())
		surface->drawPicture(SKIN_SHEET, 258, 98, m_shownRect.x + 1, m_shownRect.y + m_shownRect.h - 21, 16, 16);
}
