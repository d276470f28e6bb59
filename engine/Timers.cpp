/*
 * Turns SDL timer expiries into queued user events; returning 0 instead would cancel the timer.
 */
#include "engine/Timers.h"

#include "foundation/UserEvents.h"

std::uint32_t pushFiveSecondTick(std::uint32_t interval, void*)
{
	pushTimerEvent(USER_EVENT_FIVE_SECOND_TICK);
	return interval;
}

std::uint32_t pushSecondTick(std::uint32_t interval, void*)
{
	pushTimerEvent(USER_EVENT_SECOND_TICK);
	return interval;
}
