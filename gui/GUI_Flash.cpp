/*
 * Draws a blinking outline until its time is up, then reports to the handler instead; both clocks
 * start in restart.
 */
#include "gui/GUI_Flash.h"

#include "engine/Engine.h"
#include "engine/Globals.h"

namespace
{
const std::uint32_t FLASH_DURATION_MS = 8000;
const std::uint32_t FLASH_PHASE_MS = 500;
}

GUI_Flash::GUI_Flash(const Rect& rect, std::int32_t elementId)
{
	m_rect = rect;
	m_id = elementId;
	restart();
}

void GUI_Flash::restart()
{
	m_startTime = g_tickStamp;
	m_toggleTime = g_tickStamp;
	m_outlineShown = true;
}

void GUI_Flash::render()
{
	TickStamp now = g_tickStamp;
	if(now - m_startTime >= FLASH_DURATION_MS)
	{
		if(m_handler)
			pushGuiEvent(m_handler, m_eventId, 1);
		return;
	}
	if(now - m_toggleTime >= FLASH_PHASE_MS)
	{
		m_outlineShown = !m_outlineShown;
		// Counted from this frame, not from the due time: a toggle at 620 ms puts the next at 1120
		// ms or later.
		m_toggleTime = now;
	}
	Surface* surface = g_engine.getSurface().get();
	if(m_outlineShown && surface)
		surface->drawRectOutline(m_rect.x, m_rect.y, m_rect.w, m_rect.h, 1, 255, 160, 0, 255);
}
