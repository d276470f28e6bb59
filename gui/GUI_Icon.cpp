#include "gui/GUI_Icon.h"

#include "engine/Engine.h"
#include "gui/Skin.h"

GUI_Icon::GUI_Icon(const Rect& rect, std::uint16_t sheet, std::int32_t normalX, std::int32_t normalY,
	std::int32_t pressedX, std::int32_t pressedY, std::int32_t elementId, const std::string& tooltip)
	: m_tooltip(tooltip)
{
	m_rect = rect;
	m_id = elementId;
	setPicture(sheet, normalX, normalY, pressedX, pressedY);
}

void GUI_Icon::setPicture(std::uint16_t sheet, std::int32_t normalX, std::int32_t normalY, std::int32_t pressedX,
	std::int32_t pressedY)
{
	m_sheet = sheet;
	m_sourceX[0] = normalX;
	m_sourceY[0] = normalY;
	m_sourceX[1] = pressedX;
	m_sourceY[1] = pressedY;
}

bool GUI_Icon::trackPointer(std::int32_t x, std::int32_t y, bool inside)
{
	bool over = isPointerOver(x, y, inside);
	m_press.move(over);
	return over;
}

void GUI_Icon::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(trackPointer(x, y, inside) && !m_tooltip.empty())
		g_engine.showToolTip(x, y, m_tooltip, TOOLTIP_DELAY_MS);
}

void GUI_Icon::onLButtonDown(std::int32_t, std::int32_t)
{
	m_press.press();
}

void GUI_Icon::onLButtonUp(std::int32_t, std::int32_t)
{
	if(m_press.release() && m_handler)
		pushGuiEvent(m_handler, m_eventId, 1);
}

void GUI_Icon::drawLook(bool pressed)
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	std::int32_t look = pressed ? 1 : 0;
	surface->drawPicture(m_sheet, m_sourceX[look], m_sourceY[look], m_rect.x, m_rect.y, m_rect.w, m_rect.h);
}

void GUI_Icon::render()
{
	drawLook(m_press.isPressedInside());
}
