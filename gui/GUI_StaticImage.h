#pragma once

#include "gui/GUI_Element.h"

#include <string>

// A picture region drawn 1:1 at the rect's size, with an optional tooltip and no input.
class GUI_StaticImage : public GUI_Element
{
public:
	GUI_StaticImage(const Rect& rect, std::uint16_t sheet, std::int32_t sourceX, std::int32_t sourceY,
		std::int32_t elementId, const std::string& tooltip);

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void render() override;

private:
	std::string m_tooltip;
	std::int32_t m_sourceX;
	std::int32_t m_sourceY;
	std::uint16_t m_sheet;
};
