#pragma once

#include <cstdint>

// A dialog window, as far as the engine needs one yet: something it can own, place and delete.
class GUI_Window
{
public:
	explicit GUI_Window(std::uint32_t dialogType) : m_dialogType(dialogType) {}
	virtual ~GUI_Window() = default;

	// Places the window for a screen of that size; the widget library lays it out.
	void placeOnScreen(std::int32_t, std::int32_t) {}
	std::uint32_t getDialogType() const { return m_dialogType; }

private:
	std::uint32_t m_dialogType;
};
