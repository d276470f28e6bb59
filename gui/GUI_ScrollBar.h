#pragma once

#include "foundation/TickStamp.h"
#include "foundation/UserEvents.h"
#include "gui/GUI_Element.h"

#include <cstdint>

class Surface;

// A scroll bar: a value from 0 to a maximum, changed with the two arrows (by 1, repeating every
// 100 ms while held), by holding the track beside the thumb (by 10 every 200 ms until the thumb
// reaches the pointer, which then drags it), by dragging the thumb and by the wheel. Every change
// of the value is reported to the handler. The bar is 12 pixels across whatever its rect says.
//
// Along its length L the bar holds two 12-pixel arrows and a track of L - 24 pixels; the thumb's
// leading edge travels L - 36 pixels. When the maximum fits into that travel the thumb stretches
// and moves one pixel per unit; otherwise it is 12 pixels long and moves by the ratio. A bar too
// short for its arrows and a thumb draws its thumb behind the first arrow but cannot drag it. A bar
// without a range draws no thumb and holds the value 0.
//
// The owner tests presses against the bar's rect; releases and moves it forwards unconditionally,
// so a drag goes on outside the bar. GUI_HScrollBar and GUI_VScrollBar only choose the axis.
class GUI_ScrollBar : public GUI_Element
{
public:
	void setMaximum(std::int32_t maximum);
	// Clamped into 0 to the maximum; a change is reported.
	void setValue(std::int32_t value);
	std::int32_t getValue() const { return m_value; }
	// 0 when the bar has no range.
	std::int32_t getMaximum() const { return m_maximum; }
	void setHandler(GuiEventHandler handler, std::uint32_t eventId)
	{
		m_handler = handler;
		m_eventId = eventId;
	}

	void setRect(const Rect& rect) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override { m_pressState = PRESS_NONE; }
	void onMouseWheel(std::int32_t x, std::int32_t y, bool up) override;
	// Also runs the repeats of a held arrow or track, so they stop when the bar is not drawn.
	void render() override;

protected:
	GUI_ScrollBar(bool vertical, const Rect& rect, std::int32_t maximum, std::int32_t value, std::int32_t elementId);

private:
	enum PressState : std::uint8_t
	{
		PRESS_NONE = 0,
		PRESS_FIRST_ARROW = 1,
		PRESS_SECOND_ARROW = 2,
		PRESS_DRAGGING = 3,
		PRESS_PAGING_DOWN = 4,
		PRESS_PAGING_UP = 5
	};

	std::int32_t length() const { return m_vertical ? m_rect.h : m_rect.w; }
	std::int32_t start() const { return m_vertical ? m_rect.y : m_rect.x; }
	std::int32_t along(std::int32_t x, std::int32_t y) const { return m_vertical ? y : x; }
	bool canDragThumb() const { return m_maximum > 0 && m_travel > 0; }
	// The thumb's leading edge along the axis.
	std::int32_t thumbPosition() const;
	std::int32_t thumbLength() const;
	// A square or strip of the bar given by its offset and size along the axis.
	Rect section(std::int32_t offset, std::int32_t size) const;
	void stepBy(std::int32_t delta);
	void stepPaging();
	void drawAlong(Surface& surface, std::int32_t sourceX, std::int32_t sourceY, std::int32_t offset,
		std::int32_t size) const;
	void tileAlong(Surface& surface, std::int32_t sourceX, std::int32_t sourceY, std::int32_t tileSize,
		std::int32_t offset, std::int32_t size) const;

	GuiEventHandler m_handler = nullptr;
	float m_pixelsPerUnit = 0.0f;
	float m_unitsPerPixel = 0.0f;
	std::uint32_t m_eventId = 0;
	TickStamp m_repeatStamp = 0;
	// While dragging: pointer minus the thumb's leading edge; while paging: the pressed position.
	std::int32_t m_grab = 0;
	std::int32_t m_travel = 0;
	// The thumb's offset behind the first arrow with a ratio; the thumb's extra length stretched.
	std::int32_t m_thumbGeometry = 0;
	std::int32_t m_value = 0;
	std::int32_t m_maximum = 0;
	std::uint8_t m_pressState = PRESS_NONE;
	bool m_stretched = false;
	bool m_vertical;
};

class GUI_HScrollBar : public GUI_ScrollBar
{
public:
	GUI_HScrollBar(const Rect& rect, std::int32_t maximum, std::int32_t value, std::int32_t elementId)
		: GUI_ScrollBar(false, rect, maximum, value, elementId)
	{
	}
};

class GUI_VScrollBar : public GUI_ScrollBar
{
public:
	GUI_VScrollBar(const Rect& rect, std::int32_t maximum, std::int32_t value, std::int32_t elementId)
		: GUI_ScrollBar(true, rect, maximum, value, elementId)
	{
	}
};
