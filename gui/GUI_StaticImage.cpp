/*
 * Draws the part of a sheet that starts at the source point and is as large as the rect, and
 * requests the tooltip, if there is one, on pointer moves over it.
 */
#include "gui/GUI_StaticImage.h"

#include "engine/Engine.h"
#include "gui/Skin.h"

GUI_StaticImage::GUI_StaticImage(const Rect& rect, std::uint16_t sheet, std::int32_t sourceX, std::int32_t sourceY,
	std::int32_t elementId, const std::string& tooltip)
	: m_tooltip(tooltip), m_sourceX(sourceX), m_sourceY(sourceY), m_sheet(sheet)
{
	m_rect = rect;
	m_id = elementId;
}

void GUI_StaticImage::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(isPointerOver(x, y, inside) && !m_tooltip.empty())
		g_engine.showToolTip(x, y, m_tooltip, TOOLTIP_DELAY_MS);
}

void GUI_StaticImage::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(surface)
		surface->drawPicture(m_sheet, m_sourceX, m_sourceY, m_rect.x, m_rect.y, m_rect.w, m_rect.h);
}
