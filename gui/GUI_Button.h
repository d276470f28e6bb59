#pragma once

#include "gui/GUI_Clickable.h"

#include <string>

// The push button: a skin picture chosen by the button's width, with a caption in the small font
// that sinks with the picture while pressed. A completed click reports 1.
class GUI_Button : public GUI_Clickable
{
public:
	// Some widths are style codes that pick another picture and narrow the button; a width that is
	// no style keeps its size and draws the skin's corner region.
	GUI_Button(const Rect& rect, const std::string& caption, std::int32_t elementId, const std::string& tooltip);

protected:
	void drawLook(bool pressed) override;

private:
	std::string m_caption;
	std::uint32_t m_halfCaptionWidth = 0;
};
