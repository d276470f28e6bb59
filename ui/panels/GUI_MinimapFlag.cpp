/*
 * Runs one mark-type button: the press state follows the pointer while the button is held, and a
 * release inside makes its type the selected one.
 */
#include "ui/panels/GUI_MinimapFlag.h"

#include "engine/Engine.h"
#include "gui/Skin.h"
#include "render/Surface.h"
#include "ui/panels/MinimapPanel.h"
#include "world/MapMark.h"

GUI_MinimapFlag::GUI_MinimapFlag(const Rect& rect, std::uint8_t type, std::int32_t elementId) : m_type(type)
{
	m_rect = rect;
	m_id = elementId;
}

void GUI_MinimapFlag::onLButtonDown(std::int32_t, std::int32_t)
{
	m_state = PRESSED_INSIDE;
}

void GUI_MinimapFlag::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	// Sliding off and back on arms the button again; without a press, moves change nothing.
	if(m_state != IDLE)
		m_state = isPointerOver(x, y, inside) ? PRESSED_INSIDE : PRESSED_OUTSIDE;
}

void GUI_MinimapFlag::onLButtonUp(std::int32_t, std::int32_t)
{
	if(m_state == PRESSED_INSIDE)
		setSelectedMarkType(m_type);
	m_state = IDLE;
}

void GUI_MinimapFlag::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	const bool pushed = m_state == PRESSED_INSIDE || m_type == getSelectedMarkType();
	surface->drawPicture(SKIN_SHEET, 272, pushed ? 162 : 146, m_rect.x, m_rect.y, 16, 16);
	// The pushed picture carries its icon one pixel further right and down.
	const std::int32_t inset = pushed ? 3 : 2;
	drawMapMarkIcon(m_type, m_rect.x + inset, m_rect.y + inset);
}
