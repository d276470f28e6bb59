#pragma once

#include "gui/GUI_Element.h"

// The row of the player's condition icons (poisoned, in a fight, hungry, skull, guild war ...),
// read from the session at every draw, each with its tooltip.
class GUI_Icons : public GUI_Element
{
public:
	GUI_Icons(const Rect& rect, std::int32_t elementId);
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void render() override;
};
