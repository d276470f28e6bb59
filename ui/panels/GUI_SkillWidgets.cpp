/*
 * Provides the parts of a skill list: a line with a label on the left and a value on the right, a
 * percent bar, a separator, and the container that opens a menu on a right click. Text, colours
 * and percent are stored by the setters, and drawing only reads them. Widths that depend on the
 * text or percent are worked out in the setters too, not at each draw.
 */
#include "ui/panels/GUI_SkillWidgets.h"

#include "engine/Engine.h"
#include "gui/Skin.h"
#include "render/Surface.h"

#include <algorithm>

GUI_SkillDescription::GUI_SkillDescription(const Rect& rect, std::int32_t elementId, TooltipText tooltip) :
	m_tooltip(tooltip)
{
	m_rect = rect;
	m_id = elementId;
}

void GUI_SkillDescription::setText(std::uint8_t part, const std::string& text)
{
	// The lowest bit picks the part, which keeps the index inside the array: even numbers mean the
	// label, odd ones the value.
	m_parts[part & 1].text = text;
	if(part & 1)
		m_valueWidth = std::int32_t(g_engine.getTextWidth(0, text)) - 1;
}

void GUI_SkillDescription::setColor(std::uint8_t part, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
	std::uint8_t* color = m_parts[part & 1].color;
	color[0] = red;
	color[1] = green;
	color[2] = blue;
}

void GUI_SkillDescription::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(!m_tooltip || !isPointerOver(x, y, inside))
		return;
	// Asked anew on each move over the line, by element id, so the text can change; an empty one
	// shows no tooltip.
	std::string text = m_tooltip(m_id);
	if(!text.empty())
		g_engine.showToolTip(x, y, text, TOOLTIP_DELAY_MS);
}

void GUI_SkillDescription::render()
{
	const Part& label = m_parts[0];
	const Part& value = m_parts[1];
	if(!label.text.empty())
		g_engine.drawText(0, m_rect.x, m_rect.y, label.text, label.color[0], label.color[1], label.color[2], 0);
	if(!value.text.empty())
		g_engine.drawText(0, m_rect.x + m_rect.w - m_valueWidth, m_rect.y, value.text, value.color[0], value.color[1],
			value.color[2], 0);
}

GUI_SkillBar::GUI_SkillBar(const Rect& rect, std::int32_t elementId)
{
	m_rect = rect;
	m_id = elementId;
}

void GUI_SkillBar::setPercent(std::uint8_t percent)
{
	const std::int32_t inner = std::max(0, m_rect.w - 2);
	// A bar 92 wide has 90 inside its outline: 33 percent fills 29, and anything over 100 stops at
	// 90. The fill is kept in pixels, so a new width needs a new call.
	m_fill = std::min(inner, inner * percent / 100);
}

void GUI_SkillBar::setColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
	m_color[0] = red;
	m_color[1] = green;
	m_color[2] = blue;
}

void GUI_SkillBar::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	surface->drawRectOutline(m_rect.x, m_rect.y, m_rect.w, m_rect.h, 1, 0, 0, 0, 255);
	if(m_fill > 0)
		surface->fillRect(m_rect.x + 1, m_rect.y + 1, m_fill, m_rect.h - 2, m_color[0], m_color[1], m_color[2], 255);
}

GUI_SkillSeparator::GUI_SkillSeparator(const Rect& rect, std::int32_t elementId)
{
	m_rect = rect;
	m_id = elementId;
}

void GUI_SkillSeparator::render()
{
	if(Surface* surface = g_engine.getSurface().get())
		surface->fillRect(m_rect.x, m_rect.y, m_rect.w, m_rect.h, 176, 176, 176, 255);
}

GUI_SkillsContainer::GUI_SkillsContainer(
	const Rect& rect, GUI_PanelWindow* owner, std::int32_t elementId, MenuOpener openMenu) :
	GUI_Container(rect, owner, elementId), m_openMenu(openMenu)
{
}

void GUI_SkillsContainer::onRButtonDown(std::int32_t x, std::int32_t y)
{
	if(!m_visible)
		return;
	// A press on the scroll bar does not count towards the menu, but the container still hears it
	// below.
	if(!m_scrollBar.containsPoint(x, y))
		m_rightPressed = true;
	GUI_Container::onRButtonDown(x, y);
}

void GUI_SkillsContainer::onRButtonUp(std::int32_t x, std::int32_t y)
{
	// Hidden, the list has cancelled the press.
	GUI_Container::onRButtonUp(x, y);
	if(m_rightPressed && containsPoint(x, y) && m_openMenu)
		m_openMenu(x, y);
	// Cleared wherever the release fell, so a later release without its own press here opens no
	// menu.
	m_rightPressed = false;
}
