#pragma once

#include "gui/GUI_Element.h"

#include <cstdint>

// One choice of the edit dialog's icon picker: a framed VIP icon (type 0 is the empty frame, no
// icon). A click that is released on it makes its type the chosen icon.
class GUI_VipIcon : public GUI_Element
{
public:
	GUI_VipIcon(const Rect& rect, std::uint32_t type, std::int32_t elementId);

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override { m_press = NOT_PRESSED; }
	void render() override;

private:
	enum Press : std::uint8_t
	{
		NOT_PRESSED = 0,
		PRESSED_ON = 1,
		PRESSED_OFF = 2
	};

	std::uint32_t m_type;
	Press m_press = NOT_PRESSED;
};
