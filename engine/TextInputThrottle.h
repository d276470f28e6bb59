#pragma once

#include "foundation/TickStamp.h"

#include <cstdint>

// Thins bursts of typed text: events less than 25 ms apart raise a counter (up to 30), slower
// ones lower it, and while it is above 10 the fast events are dropped. Pasted or injected text
// therefore cannot flood the chat line, while typing at human speed always passes.
//
// SDL stamps an event when it takes it from the window system, not when the key was pressed: the
// letters typed during a slow frame all carry nearly the same stamp. The time that matters is known
// only per pump of the queue, so the text events of one pump are taken as spread evenly over the time
// since the previous pump.
class TextInputThrottle
{
public:
	// Starts a pump of the event queue at this tick stamp with this many text events waiting.
	void beginPump(TickStamp now, std::uint32_t textEvents);
	// Whether the pump's next text event is to be handled. Events beyond those counted at the start
	// of the pump arrived during it and are taken at its time.
	bool acceptNext();
	// Whether a text event made at this time (in milliseconds) is to be handled.
	bool accept(TickStamp eventTime);

private:
	std::uint16_t m_lastTime = 0;
	std::uint16_t m_burst = 0;
	TickStamp m_previousPump = 0;
	TickStamp m_pump = 0;
	std::uint32_t m_pumpEvents = 0;
	std::uint32_t m_pumpHandled = 0;
};

extern TextInputThrottle g_textInputThrottle;
