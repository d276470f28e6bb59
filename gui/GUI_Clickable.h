#pragma once

#include "foundation/UserEvents.h"
#include "gui/GUI_Element.h"
#include "gui/PressTracker.h"

#include <string>

// A widget clicked with the left button, drawn from a normal and a pressed region of a picture
// sheet at the rect's size: the push button and the picture button. It follows the press, shows
// its tooltip while the pointer is over it, and reports a completed click as 1.
class GUI_Clickable : public GUI_Element
{
public:
	void setHandler(GuiEventHandler handler, std::uint32_t eventId)
	{
		m_handler = handler;
		m_eventId = eventId;
	}

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override { m_press.cancel(); }
	void render() override { drawLook(m_press.isPressedInside()); }

protected:
	GUI_Clickable(const Rect& rect, std::int32_t elementId, const std::string& tooltip);

	// The press tracking of a pointer move; true when the pointer is over the widget.
	bool trackPointer(std::int32_t x, std::int32_t y, bool inside);
	virtual void drawLook(bool pressed);

	GuiEventHandler m_handler = nullptr;
	std::string m_tooltip;
	std::uint32_t m_eventId = 0;
	std::int32_t m_sourceX[2] = {};
	std::int32_t m_sourceY[2] = {};
	std::uint16_t m_sheet = 0;
	PressTracker m_press;
};
