/*
 * Swaps the requested width for a pair of pictures and a drawn width from a fixed table, then
 * draws the caption centred over the picture. The constructor settles all of this once, the
 * caption's measured width included, so drawing only adds the pressed offset.
 */
#include "gui/GUI_Button.h"

#include "engine/Engine.h"
#include "gui/Skin.h"

namespace
{
const std::uint8_t CAPTION_FONT = 2;

struct ButtonStyle
{
	std::int32_t width;
	std::int32_t normalX, normalY;
	std::int32_t pressedX, pressedY;
	std::int32_t finalWidth;
};

// A requested width of 44 takes the pictures at (75, 452) and (75, 472) and leaves the rect 43
// wide.
const ButtonStyle BUTTON_STYLES[] = {
	{34, 174, 138, 174, 158, 34},
	{42, 60, 372, 60, 385, 42},
	{43, 2, 138, 2, 158, 43},
	{44, 75, 452, 75, 472, 43},
	{45, 118, 452, 118, 472, 43},
	{48, 0, 255, 48, 255, 48},
	{58, 236, 252, 294, 252, 58},
	{75, 0, 452, 0, 472, 75},
	{86, 45, 138, 45, 158, 86},
	{87, 180, 404, 266, 404, 86},
	{88, 352, 96, 352, 116, 86},
};

// Picks the pictures by the requested width, and the width the picture really has.
void applyButtonStyle(Rect& rect, std::int32_t sourceX[2], std::int32_t sourceY[2])
{
	for(const ButtonStyle& style : BUTTON_STYLES)
	{
		if(style.width != rect.w)
			continue;
		sourceX[0] = style.normalX;
		sourceY[0] = style.normalY;
		sourceX[1] = style.pressedX;
		sourceY[1] = style.pressedY;
		rect.w = style.finalWidth;
		return;
	}
}
}

GUI_Button::GUI_Button(const Rect& rect, const std::string& caption, std::int32_t elementId,
	const std::string& tooltip)
	: GUI_Clickable(rect, elementId, tooltip), m_caption(caption)
{
	m_sheet = SKIN_SHEET;
	applyButtonStyle(m_rect, m_sourceX, m_sourceY);
	m_halfCaptionWidth = g_engine.getTextWidth(CAPTION_FONT, m_caption) / 2;
}

void GUI_Button::drawLook(bool pressed)
{
	if(!g_engine.getSurface())
		return;
	GUI_Clickable::drawLook(pressed);
	std::int32_t look = pressed ? 1 : 0;
	// With a width of 86 and a half caption of 20, the text starts 23 pixels in, or 24 while
	// pressed.
	std::int32_t x = m_rect.x + m_rect.w / 2 - std::int32_t(m_halfCaptionWidth) + look;
	g_engine.drawText(CAPTION_FONT, x, m_rect.y + 6 + look, m_caption, 255, 255, 255, 0);
}
