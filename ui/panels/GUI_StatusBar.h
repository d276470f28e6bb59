#pragma once

#include "gui/GUI_Element.h"

// A horizontal bar filled from the left: the empty bar over the whole rect, then the fill picture
// over the fill width.
class GUI_StatusBar : public GUI_Element
{
public:
	// The fill width a percentage gives in a 90-px bar; above 100 stays full.
	static std::int32_t fillWidthFor(std::uint8_t percent);
	void setFillWidth(std::int32_t width) { m_fillWidth = width; }
	std::int32_t getFillWidth() const { return m_fillWidth; }
	void render() override;

protected:
	GUI_StatusBar(const Rect& rect, std::int32_t elementId, std::int32_t fillPictureY);

private:
	std::int32_t m_fillWidth = 90;
	std::int32_t m_fillPictureY;
};

class GUI_Health : public GUI_StatusBar
{
public:
	GUI_Health(const Rect& rect, std::int32_t elementId) : GUI_StatusBar(rect, elementId, 75) {}
};

class GUI_Mana : public GUI_StatusBar
{
public:
	GUI_Mana(const Rect& rect, std::int32_t elementId) : GUI_StatusBar(rect, elementId, 86) {}
};
