#pragma once

#include "foundation/TickStamp.h"

#include <cstdint>

// The state byte of a synthetic press; SDL itself only uses 0 and 1.
const std::uint8_t SYNTHETIC_KEY_STATE = 2;

// The program's own key repeat: SDL's repeated presses are dropped and replaced by synthetic
// presses (state 2) of the most recently pressed key, after a delay and then at an interval,
// measured against the frame's tick stamp.
struct KeyRepeat
{
	void setTiming(std::uint32_t delay, std::uint32_t interval);
	// A real press restarts the repeat for its key, unless that key is already the held one.
	void onKeyPressed(std::int32_t keyCode, TickStamp tickStamp);
	// Only the release of the held key ends the repeat.
	void onKeyReleased(std::int32_t keyCode);
	// The key is the held one: its synthetic presses are still due.
	bool repeats(std::int32_t keyCode) const { return m_held && m_heldKey == keyCode; }

	// A key is held; every stamp is a moment, so none can stand for "no key".
	bool m_held = false;
	// Tick stamp of the press, then of the last synthetic press.
	TickStamp m_pressTime = 0;
	std::uint32_t m_delay = 200;
	std::uint32_t m_interval = 50;
	std::int32_t m_heldKey = 0;
	// The first delay has not passed yet.
	bool m_waiting = false;
};

extern KeyRepeat g_keyRepeat;

// Once per frame, before the events are read: pushes the synthetic press that is due, if any.
void tickKeyRepeat();
