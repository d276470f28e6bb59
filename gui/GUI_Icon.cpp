/*
 * Hands rect, id and tooltip to GUI_Clickable and stores sheet and source corners in inherited
 * fields.
 */
#include "gui/GUI_Icon.h"

GUI_Icon::GUI_Icon(const Rect& rect, std::uint16_t sheet, std::int32_t normalX, std::int32_t normalY,
	std::int32_t pressedX, std::int32_t pressedY, std::int32_t elementId, const std::string& tooltip)
	: GUI_Clickable(rect, elementId, tooltip)
{
	setPicture(sheet, normalX, normalY, pressedX, pressedY);
}

void GUI_Icon::setPicture(std::uint16_t sheet, std::int32_t normalX, std::int32_t normalY, std::int32_t pressedX,
	std::int32_t pressedY)
{
	m_sheet = sheet;
	// Index 0 holds the normal corner, index 1 the pressed one.
	m_sourceX[0] = normalX;
	m_sourceY[0] = normalY;
	m_sourceX[1] = pressedX;
	m_sourceY[1] = pressedY;
}
