/*
 * Forwards input and drawing to a group of children while the group is visible. Children are kept
 * in screen coordinates, so m_rect must stay the corner they were last placed from.
 */
#include "gui/GUI_Content.h"

GUI_Content::GUI_Content(const Rect& rect, std::int32_t elementId)
{
	setRect(rect);
	m_id = elementId;
}

GUI_Content::~GUI_Content() = default;

void GUI_Content::setRect(const Rect& rect)
{
	// The shift needs the old corner, so it comes before m_rect is overwritten: moving from x 10
	// to x 25 shifts each child by 15.
	m_children.offset(rect.x - m_rect.x, rect.y - m_rect.y);
	m_rect = rect;
}

ItemUI* GUI_Content::hitTest(std::int32_t x, std::int32_t y)
{
	return m_visible ? m_children.hitTest(x, y) : nullptr;
}

void GUI_Content::onLButtonDown(std::int32_t x, std::int32_t y)
{
	if(m_visible)
		m_children.press(x, y, true);
}

void GUI_Content::onRButtonDown(std::int32_t x, std::int32_t y)
{
	if(m_visible)
		m_children.press(x, y, false);
}

void GUI_Content::onLButtonUp(std::int32_t x, std::int32_t y)
{
	if(m_visible)
		m_children.release(x, y, true);
}

void GUI_Content::onRButtonUp(std::int32_t x, std::int32_t y)
{
	if(m_visible)
		m_children.release(x, y, false);
}

void GUI_Content::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(m_visible)
		m_children.move(x, y, inside && containsPoint(x, y));
}

void GUI_Content::onMouseWheel(std::int32_t x, std::int32_t y, bool up)
{
	if(m_visible)
		m_children.wheel(x, y, up);
}

void GUI_Content::render()
{
	if(m_visible)
		m_children.render();
}
