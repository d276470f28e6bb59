#pragma once

#include "foundation/UserEvents.h"
#include "gui/GUI_Element.h"
#include "gui/PressTracker.h"

#include <string>

// A picture button: a normal and a pressed region of any picture sheet, drawn 1:1 at the rect's
// size. A completed click reports 1.
class GUI_Icon : public GUI_Element
{
public:
	GUI_Icon(const Rect& rect, std::uint16_t sheet, std::int32_t normalX, std::int32_t normalY, std::int32_t pressedX,
		std::int32_t pressedY, std::int32_t elementId, const std::string& tooltip);

	void setHandler(GuiEventHandler handler, std::uint32_t eventId)
	{
		m_handler = handler;
		m_eventId = eventId;
	}
	// A press in progress stays; the new pressed region shows at once.
	void setPicture(std::uint16_t sheet, std::int32_t normalX, std::int32_t normalY, std::int32_t pressedX,
		std::int32_t pressedY);

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void render() override;

protected:
	// The press tracking of a pointer move; true when the pointer is over the icon.
	bool trackPointer(std::int32_t x, std::int32_t y, bool inside);
	void drawLook(bool pressed);

	GuiEventHandler m_handler = nullptr;
	std::string m_tooltip;
	std::uint32_t m_eventId = 0;
	std::int32_t m_sourceX[2] = {};
	std::int32_t m_sourceY[2] = {};
	std::uint16_t m_sheet = 0;
	PressTracker m_press;
};
