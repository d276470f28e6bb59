/*
 * Keeps text, colour and rect and hands them to drawText on each render, which gets no width or
 * height.
 */
#include "gui/GUI_Label.h"

#include "engine/Engine.h"

GUI_Label::GUI_Label(const Rect& rect, const std::string& text, std::int32_t elementId, std::uint8_t red,
	std::uint8_t green, std::uint8_t blue)
	: m_text(text), m_red(red), m_green(green), m_blue(blue)
{
	m_rect = rect;
	m_id = elementId;
}

void GUI_Label::render()
{
	g_engine.drawText(m_font, m_rect.x, m_rect.y, m_text, m_red, m_green, m_blue, std::uint8_t(m_alignment));
}
