#pragma once

#include "gui/GUI_Element.h"

#include <cstdint>

// One mark-type button of the Edit Mark dialog: released where it was pressed, it selects its
// type; the selected type's button stays pushed.
class GUI_MinimapFlag : public GUI_Element
{
public:
	GUI_MinimapFlag(const Rect& rect, std::uint8_t type, std::int32_t elementId);

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override { m_state = IDLE; }
	void render() override;

private:
	enum PressState : std::uint8_t
	{
		IDLE = 0,
		PRESSED_INSIDE = 1,
		PRESSED_OUTSIDE = 2
	};
	std::uint8_t m_state = IDLE;
	std::uint8_t m_type;
};
