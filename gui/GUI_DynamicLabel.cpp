#include "gui/GUI_DynamicLabel.h"

#include "engine/Engine.h"
#include "gui/Skin.h"

GUI_DynamicLabel::GUI_DynamicLabel(const Rect& rect, const std::string& text, std::int32_t elementId,
	std::uint8_t red, std::uint8_t green, std::uint8_t blue)
	: m_shownText(text), m_fullText(text), m_red(red), m_green(green), m_blue(blue)
{
	m_id = elementId;
	setRect(rect);
}

void GUI_DynamicLabel::setText(const std::string& text)
{
	m_fullText = text;
	fitText();
}

void GUI_DynamicLabel::setFont(std::uint8_t font)
{
	m_font = font;
	fitText();
}

void GUI_DynamicLabel::setRect(const Rect& rect)
{
	m_rect = rect;
	fitText();
}

// The longest prefix that fits decides the cut, but the dots replace its last byte and add two
// more, so the shortened text may stand out a little past the width. When not even one byte fits
// the whole text is kept: dots alone would say nothing. The prefixes are measured in one pass, so a
// server's name of many kilobytes costs no more than reading it.
void GUI_DynamicLabel::fitText()
{
	m_shownText = m_fullText;
	m_fullTextShown = true;
	std::uint32_t width = std::uint32_t(m_rect.w < 0 ? 0 : m_rect.w);
	if(m_fullText.size() < 2 || g_engine.getTextWidth(m_font, m_fullText) <= width)
		return;
	const size_t length = g_engine.getLongestPrefixWithin(m_font, m_fullText, m_fullText.size() - 1, width);
	if(length == 0)
		return;
	m_shownText = m_fullText.substr(0, length - 1) + "...";
	m_fullTextShown = false;
}

void GUI_DynamicLabel::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(!m_fullTextShown && isPointerOver(x, y, inside))
		g_engine.showToolTip(x, y, m_fullText, TOOLTIP_DELAY_MS);
}

void GUI_DynamicLabel::render()
{
	g_engine.drawText(m_font, m_rect.x, m_rect.y, m_shownText, m_red, m_green, m_blue, 0);
}
