/*
 * Places, draws and scrolls a list of children and passes input on to them and to the bar.
 * Children are held in screen coordinates, and m_originX and m_originY record the origin they were
 * last placed from. Adding, removing or resizing only marks the view dirty. The next render
 * derives the wanted origin from the bar's value, and layoutChildren moves the children and
 * rebuilds m_viewList if anything differs. Until then input meets them at their old places.
 */
#include "gui/GUI_Container.h"

#include "engine/Engine.h"
#include "gui/GUI_PanelWindow.h"

#include <algorithm>

namespace
{
const std::int32_t SCROLL_UNIT = 4;
const std::int32_t TOP_MARGIN = 10;
// Room below the last child at the end of the range, in pixels plus the rounding of the units.
const std::int32_t RANGE_SLACK = 23;
const std::int32_t BAR_WIDTH = 12;
const std::int32_t PANEL_FRAME_HEIGHT = 40;
}

GUI_Container::GUI_Container(const Rect& rect, GUI_PanelWindow* owner, std::int32_t elementId)
	: m_owner(owner), m_scrollBar(Rect(), 0, 0, 0)
{
	setRect(rect);
	m_id = elementId;
}

GUI_Container::~GUI_Container()
{
	clearChildren(true);
}

void GUI_Container::addChild(GUI_Element* child, bool updateRange)
{
	// Read before add shifts the child by the origin, while the rect is still relative to the
	// content.
	const Rect& rect = child->getRect();
	std::int32_t bottom = rect.y + rect.h;
	m_children.add(child, m_originX, m_originY);
	if(bottom > m_contentHeight)
	{
		m_contentHeight = bottom;
		if(updateRange)
			updateScrollRange();
	}
	m_viewDirty = true;
}

void GUI_Container::clearChildren(bool resetRange)
{
	m_contentHeight = 0;
	// Children added next are placed from (0, 0); the next render finds the view dirty and moves
	// them into the container.
	m_originX = 0;
	m_originY = 0;
	m_children.clear();
	m_viewList.clear();
	if(resetRange)
		m_scrollBar.setMaximum(0);
	m_scrollBar.setValue(m_scrollBar.getValue());
}

void GUI_Container::removeChild(GUI_Element* child, bool updateRange)
{
	// The draw list holds plain pointers, so the child leaves it before remove deletes it.
	m_viewList.erase(std::remove(m_viewList.begin(), m_viewList.end(), child), m_viewList.end());
	if(!m_children.remove(child))
		return;
	m_viewDirty = true;
	if(!updateRange)
		return;
	m_contentHeight = 0;
	for(GUI_Element* other : m_children.items())
	{
		const Rect& rect = other->getRect();
		// Taking off the origin turns screen positions back into content positions: a child at y
		// 130, height 30, with origin 110 ends at 50.
		m_contentHeight = std::max(m_contentHeight, rect.y - m_originY + rect.h);
	}
	updateScrollRange();
}

void GUI_Container::updateScrollRange()
{
	// Content of 200 pixels in a height of 100 gives (200 + 23) / 4 - 25 = 30; content much
	// shorter than the view gives a negative number.
	m_scrollBar.setMaximum((m_contentHeight + RANGE_SLACK) / SCROLL_UNIT - m_visibleUnits);
}

void GUI_Container::updatePanelMaxHeight()
{
	if(m_owner)
		m_owner->setMaxHeight(m_contentHeight + PANEL_FRAME_HEIGHT);
}

void GUI_Container::setRect(const Rect& rect)
{
	m_scrollBar.setRect(Rect(rect.x + rect.w - BAR_WIDTH, rect.y, BAR_WIDTH, rect.h));
	m_rect = rect;
	m_visibleUnits = (rect.h + SCROLL_UNIT - 1) / SCROLL_UNIT;
	updateScrollRange();
	// A new height alone leaves the origin unchanged, so without this flag render would keep the
	// draw list picked for the old height.
	m_viewDirty = true;
}

// Children move by the change of the origin; only those overlapping the container's height are
// kept for drawing.
void GUI_Container::layoutChildren(std::int32_t originX, std::int32_t originY)
{
	m_viewList.clear();
	for(GUI_Element* child : m_children.items())
	{
		const Rect& old = child->getRect();
		child->setRect(Rect(old.x + originX - m_originX, old.y + originY - m_originY, old.w, old.h));
		const Rect& rect = child->getRect();
		// Strict, so a child that only touches an edge is left out: one spanning 90 to 100 fails
		// 100 < 100 when the container starts at 100.
		if(std::max(rect.y, m_rect.y) < std::min(rect.y + rect.h, m_rect.y + m_rect.h))
			m_viewList.push_back(child);
	}
	m_originX = originX;
	m_originY = originY;
	m_viewDirty = false;
}

void GUI_Container::render()
{
	if(!m_visible)
		return;
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	surface->setClipRect(m_rect.x, m_rect.y, m_rect.w - BAR_WIDTH, m_rect.h);
	std::int32_t originX = m_rect.x;
	std::int32_t originY = m_rect.y - getViewTop();
	if(m_viewDirty || originX != m_originX || originY != m_originY)
		layoutChildren(originX, originY);
	for(GUI_Element* child : m_viewList)
		child->render();
	// The bar lies to the right of the clip rect, so the clip must end before the bar is drawn.
	surface->resetClipRect();
	m_scrollBar.render();
}

std::int32_t GUI_Container::getViewTop() const
{
	return SCROLL_UNIT * m_scrollBar.getValue() - TOP_MARGIN;
}

bool GUI_Container::showsPoint(std::int32_t x, std::int32_t y) const
{
	return m_visible && Rect(m_rect.x, m_rect.y, m_rect.w - BAR_WIDTH, m_rect.h).contains(x, y);
}

ItemUI* GUI_Container::hitTest(std::int32_t x, std::int32_t y)
{
	return showsPoint(x, y) ? m_children.hitTest(x, y) : nullptr;
}

void GUI_Container::onLButtonDown(std::int32_t x, std::int32_t y)
{
	if(!m_visible)
		return;
	if(m_scrollBar.containsPoint(x, y))
	{
		m_scrollBar.onLButtonDown(x, y);
		return;
	}
	m_children.press(x, y, true);
}

void GUI_Container::onRButtonDown(std::int32_t x, std::int32_t y)
{
	if(m_visible && !m_scrollBar.containsPoint(x, y))
		m_children.press(x, y, false);
}

// Hidden meanwhile (its window minimised by the other button), the list lets what the press reached
// hear it end without acting.
void GUI_Container::onLButtonUp(std::int32_t x, std::int32_t y)
{
	if(!m_visible)
	{
		cancelPress();
		return;
	}
	m_scrollBar.onLButtonUp(x, y);
	m_children.release(x, y, true);
}

void GUI_Container::onRButtonUp(std::int32_t x, std::int32_t y)
{
	if(!m_visible)
	{
		cancelPress();
		return;
	}
	m_scrollBar.onRButtonUp(x, y);
	m_children.release(x, y, false);
}

void GUI_Container::cancelPress()
{
	m_scrollBar.cancelPress();
	m_children.cancelPress();
}

void GUI_Container::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(!m_visible)
		return;
	m_scrollBar.onMouseMove(x, y, inside);
	m_children.move(x, y, inside && showsPoint(x, y));
}

void GUI_Container::onMouseWheel(std::int32_t, std::int32_t, bool up)
{
	if(!m_visible)
		return;
	// A 400-pixel container has 100 units and steps by 6, or 24 pixels; under 16 units the
	// division gives 0, and the minimum of 1 keeps the wheel moving.
	std::int32_t step = std::max(1, m_visibleUnits / 16);
	m_scrollBar.setValue(up ? m_scrollBar.getValue() - step : m_scrollBar.getValue() + step);
}
