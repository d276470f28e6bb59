#pragma once

#include "gui/GUI_Element.h"

#include <string>

// A left-aligned label that shortens its text with dots to fit its width, and then offers the
// whole text as a tooltip. Every new rect, text or font fits it again.
class GUI_DynamicLabel : public GUI_Element
{
public:
	GUI_DynamicLabel(const Rect& rect, const std::string& text, std::int32_t elementId, std::uint8_t red,
		std::uint8_t green, std::uint8_t blue);

	void setText(const std::string& text);
	void setFont(std::uint8_t font);
	const std::string& getFullText() const { return m_fullText; }
	bool isFullTextShown() const { return m_fullTextShown; }

	void setRect(const Rect& rect) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void render() override;

private:
	void fitText();

	std::string m_shownText;
	std::string m_fullText;
	std::uint8_t m_font = 0;
	std::uint8_t m_red;
	std::uint8_t m_green;
	std::uint8_t m_blue;
	bool m_fullTextShown = true;
};
