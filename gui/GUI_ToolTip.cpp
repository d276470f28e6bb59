/*
 * Sizes and places the box once per request, then draws it on each render from the show time on.
 * Lines are measured singly, because the widest one sets the width.
 */
#include "gui/GUI_ToolTip.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/TextHelpers.h"

#include <algorithm>

namespace
{
const std::uint8_t TOOLTIP_FONT = 0;
const std::int32_t LINE_HEIGHT = 16;
}

void GUI_ToolTip::setText(std::int32_t x, std::int32_t y, const std::string& text, std::uint32_t delay)
{
	m_text = text;
	m_showTime = g_tickStamp + delay;
	std::uint32_t widest = 0;
	std::vector<std::string> lines = splitString(text, "\n", -1);
	for(const std::string& line : lines)
		widest = std::max(widest, g_engine.getTextWidth(TOOLTIP_FONT, line));
	// Leaves 4 pixels on either side: two lines, the widest 50 pixels, give a box 58 by 34, which
	// for a pointer at y = 100 starts at 66.
	std::int32_t width = std::int32_t(widest) + 8;
	std::int32_t height = LINE_HEIGHT * std::int32_t(lines.size()) + 2;
	y -= height;
	std::int32_t screenWidth = g_engine.getWindowWidth();
	std::int32_t screenHeight = g_engine.getWindowHeight();
	if(x + width > screenWidth)
		x = screenWidth - width;
	if(y + height > screenHeight)
		y = screenHeight - height;
	// The lower bound is applied last, so a box larger than the engine window starts at its left
	// or top edge.
	m_rect = Rect(std::max(x, 0), std::max(y, 0), width, height);
}

void GUI_ToolTip::render()
{
	if(g_tickStamp < m_showTime)
		return;
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	surface->drawRectOutline(m_rect.x, m_rect.y, m_rect.w, m_rect.h, 1, 0, 0, 0, 255);
	surface->fillRect(m_rect.x + 1, m_rect.y + 1, m_rect.w - 2, m_rect.h - 2, 192, 192, 192, 255);
	g_engine.drawText(TOOLTIP_FONT, m_rect.x + 4, m_rect.y + 4, m_text, 63, 63, 63, 0);
}
