#pragma once

#include "foundation/UserEvents.h"
#include "gui/GUI_Element.h"
#include "gui/PressTracker.h"

#include <string>

// The push button: a skin picture chosen by the button's width, with a caption in the small font
// that sinks with the picture while pressed. A completed click reports 1.
class GUI_Button : public GUI_Element
{
public:
	// Some widths are style codes that pick another picture and narrow the button; a width that is
	// no style keeps its size and draws the skin's corner region.
	GUI_Button(const Rect& rect, const std::string& caption, std::int32_t elementId, const std::string& tooltip);

	void setHandler(GuiEventHandler handler, std::uint32_t eventId)
	{
		m_handler = handler;
		m_eventId = eventId;
	}

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void render() override;

protected:
	// The press tracking of a pointer move; true when the pointer is over the button.
	bool trackPointer(std::int32_t x, std::int32_t y, bool inside);
	void drawLook(bool pressed);

	GuiEventHandler m_handler = nullptr;
	std::string m_tooltip;
	std::string m_caption;
	std::uint32_t m_eventId = 0;
	std::uint32_t m_halfCaptionWidth = 0;
	std::int32_t m_sourceX[2] = {};
	std::int32_t m_sourceY[2] = {};
	PressTracker m_press;
};
