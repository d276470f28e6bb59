#pragma once

#include "foundation/Rect.h"
#include "foundation/TickStamp.h"

#include <cstdint>
#include <string>

// The grey box with dark text that explains the thing under a resting pointer. The engine keeps
// one, passes every request to setText and discards it on the next input, so the box shows only
// once the pointer has rested for the whole delay.
class GUI_ToolTip
{
public:
	GUI_ToolTip() = default;

	// Replaces text, box and show time. The box stands above the pointer with its left edge at it,
	// 16 pixels per line ("\n" separates lines), kept inside the engine window.
	void setText(std::int32_t x, std::int32_t y, const std::string& text, std::uint32_t delay);
	const Rect& getRect() const { return m_rect; }
	const std::string& getText() const { return m_text; }
	// Draws nothing until the show time has come.
	void render();

private:
	std::string m_text;
	Rect m_rect;
	TickStamp m_showTime = 0;
};
