/*
 * Follows a left-button press through the press tracker, reports a completed click and draws the
 * picture for the current look.
 */
#include "gui/GUI_Clickable.h"

#include "engine/Engine.h"
#include "gui/Skin.h"

GUI_Clickable::GUI_Clickable(const Rect& rect, std::int32_t elementId, const std::string& tooltip)
	: m_tooltip(tooltip)
{
	m_rect = rect;
	m_id = elementId;
}

bool GUI_Clickable::trackPointer(std::int32_t x, std::int32_t y, bool inside)
{
	bool over = isPointerOver(x, y, inside);
	m_press.move(over);
	return over;
}

void GUI_Clickable::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	// The tracking stands first in the condition, so a widget without a tooltip still follows its
	// press.
	if(trackPointer(x, y, inside) && !m_tooltip.empty())
		g_engine.showToolTip(x, y, m_tooltip, TOOLTIP_DELAY_MS);
}

void GUI_Clickable::onLButtonDown(std::int32_t, std::int32_t)
{
	m_press.press();
}

void GUI_Clickable::onLButtonUp(std::int32_t, std::int32_t)
{
	// The press is released before the handler is tested, so it ends even where nothing is
	// reported.
	if(m_press.release() && m_handler)
		pushGuiEvent(m_handler, m_eventId, 1);
}

void GUI_Clickable::drawLook(bool pressed)
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	std::int32_t look = pressed ? 1 : 0;
	surface->drawPicture(m_sheet, m_sourceX[look], m_sourceY[look], m_rect.x, m_rect.y, m_rect.w, m_rect.h);
}
