#pragma once

#include "gui/GUI_Element.h"

#include <cstdint>

// The minimap view: the automap around its view centre. A left press released without moving a
// whole square walks there; dragging moves the view with the pointer; the wheel zooms; a right
// click offers to set, edit or delete a mark.
class GUI_Minimap : public GUI_Element
{
public:
	GUI_Minimap(const Rect& rect, std::int32_t elementId);

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override
	{
		m_rightPressed = false;
		m_dragArmed = false;
		m_clickPending = false;
	}
	void onMouseWheel(std::int32_t x, std::int32_t y, bool up) override;
	void render() override;

private:
	std::int32_t m_pressX = 0;
	std::int32_t m_pressY = 0;
	bool m_rightPressed = false;
	bool m_dragArmed = false;
	bool m_clickPending = false;
};

// The sky strip that tells the time of day.
class GUI_MinimapTime : public GUI_Element
{
public:
	GUI_MinimapTime(const Rect& rect, std::int32_t elementId);

	// The strip's left edge for the minutes of the day; minutes past a day count from midnight again.
	static std::int32_t stripOffset(std::uint32_t minutes);
	void render() override;
};
