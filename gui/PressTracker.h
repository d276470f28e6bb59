#pragma once

#include <cstdint>

// The press state that the clickable buttons and pictures share. A click completes only when the
// left button goes down on the widget and comes up while the pointer is over it again: a press
// that moved off is dropped silently by the next release, which every holder sends to all its
// children.
class PressTracker
{
public:
	void press() { m_state = PRESSED_INSIDE; }
	// Follows the pointer while pressed; an idle widget stays idle.
	void move(bool over)
	{
		if(m_state != IDLE)
			m_state = over ? PRESSED_INSIDE : PRESSED_OUTSIDE;
	}
	// Ends any press; true when it was a completed click.
	bool release()
	{
		bool clicked = m_state == PRESSED_INSIDE;
		m_state = IDLE;
		return clicked;
	}
	void cancel() { m_state = IDLE; }
	bool isPressedInside() const { return m_state == PRESSED_INSIDE; }

private:
	enum : std::uint8_t
	{
		IDLE = 0,
		PRESSED_INSIDE = 1,
		PRESSED_OUTSIDE = 2
	};
	std::uint8_t m_state = IDLE;
};
