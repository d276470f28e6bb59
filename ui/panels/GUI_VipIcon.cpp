/*
 * Tracks one press on an icon button and, on release over it, stores its type as the shared VIP
 * icon choice.
 */
#include "ui/panels/GUI_VipIcon.h"

#include "engine/Engine.h"
#include "gui/Skin.h"
#include "render/Surface.h"
#include "ui/panels/VipList.h"

GUI_VipIcon::GUI_VipIcon(const Rect& rect, std::uint32_t type, std::int32_t elementId) : m_type(type)
{
	m_rect = rect;
	m_id = elementId;
}

void GUI_VipIcon::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	// Sliding off and back during a press raises and lowers the icon; without a press, hovering
	// changes nothing.
	if(m_press == NOT_PRESSED)
		return;
	m_press = isPointerOver(x, y, inside) ? PRESSED_ON : PRESSED_OFF;
}

void GUI_VipIcon::onLButtonDown(std::int32_t, std::int32_t)
{
	m_press = PRESSED_ON;
}

void GUI_VipIcon::onLButtonUp(std::int32_t, std::int32_t)
{
	const bool released = m_press == PRESSED_ON;
	m_press = NOT_PRESSED;
	if(released)
		setVipSelectedIcon(m_type);
}

void GUI_VipIcon::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	// The chosen icon stays lowered, and its picture then sits one pixel further right and down.
	const bool lowered = m_press == PRESSED_ON || m_type == getVipSelectedIcon();
	surface->drawPicture(SKIN_SHEET, 272, lowered ? 162 : 146, m_rect.x, m_rect.y, 16, 16);
	const std::int32_t inset = lowered ? 3 : 2;
	drawVipIcon(m_type, m_rect.x + inset, m_rect.y + inset);
}
