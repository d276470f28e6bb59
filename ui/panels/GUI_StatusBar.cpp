/*
 * Draws a bar in two layers, the second picture cut to the fill width.
 */
#include "ui/panels/GUI_StatusBar.h"

#include "engine/Engine.h"
#include "gui/Skin.h"

#include <algorithm>

namespace
{
const std::int32_t FULL_WIDTH = 90;
}

std::int32_t GUI_StatusBar::fillWidthFor(std::uint8_t percent)
{
	// Multiplying before dividing keeps the fraction until the end: 55 percent gives 4950 / 100 =
	// 49 pixels, rounded down.
	return std::min<std::int32_t>(percent, 100) * FULL_WIDTH / 100;
}

GUI_StatusBar::GUI_StatusBar(const Rect& rect, std::int32_t elementId, std::int32_t fillPictureY)
	: m_fillPictureY(fillPictureY)
{
	m_id = elementId;
	m_rect = rect;
}

void GUI_StatusBar::render()
{
	Surface& surface = *g_engine.getSurface();
	surface.drawPicture(SKIN_SHEET, 96, 64, m_rect.x, m_rect.y, m_rect.w, m_rect.h);
	surface.drawPicture(SKIN_SHEET, 96, m_fillPictureY, m_rect.x, m_rect.y, m_fillWidth, m_rect.h);
}
