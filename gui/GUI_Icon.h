#pragma once

#include "gui/GUI_Clickable.h"

#include <string>

// A picture button: a normal and a pressed region of any picture sheet, drawn 1:1 at the rect's
// size. A completed click reports 1.
class GUI_Icon : public GUI_Clickable
{
public:
	GUI_Icon(const Rect& rect, std::uint16_t sheet, std::int32_t normalX, std::int32_t normalY, std::int32_t pressedX,
		std::int32_t pressedY, std::int32_t elementId, const std::string& tooltip);

	// A press in progress stays; the new pressed region shows at once.
	void setPicture(std::uint16_t sheet, std::int32_t normalX, std::int32_t normalY, std::int32_t pressedX,
		std::int32_t pressedY);
};
