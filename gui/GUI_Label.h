#pragma once

#include "gui/GUI_Element.h"

#include <string>

// A line of text, or several split at line breaks, in one of the three fonts. The alignment
// refers to the rect's x alone: left edge, right edge or centre there, whatever the width.
class GUI_Label : public GUI_Element
{
public:
	GUI_Label(const Rect& rect, const std::string& text, std::int32_t elementId, std::uint8_t red, std::uint8_t green,
		std::uint8_t blue);

	void setText(const std::string& text) { m_text = text; }
	const std::string& getText() const { return m_text; }
	// 0 left edge, 1 right edge, 2 centred on the rect's x.
	void setAlignment(std::uint8_t alignment) { m_alignment = alignment; }
	void setFont(std::uint8_t font) { m_font = font; }

	void render() override;

private:
	std::string m_text;
	std::int32_t m_alignment = 0;
	std::uint8_t m_font = 0;
	std::uint8_t m_red;
	std::uint8_t m_green;
	std::uint8_t m_blue;
};
