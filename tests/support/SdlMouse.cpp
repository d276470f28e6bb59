/*
 * Builds one zeroed mouse event, pushes it and drains the queue, so its handlers have run when the
 * call returns.
 */
#include "support/SdlMouse.h"

#include "engine/EventDispatch.h"

#include <gtest/gtest.h>

void sendMouse(std::uint32_t type, std::int32_t x, std::int32_t y, std::uint8_t button)
{
	SDL_Event event;
	SDL_zero(event);
	event.type = type;
	// SDL_Event is a union, so only the type's own member is filled.
	if(type == SDL_MOUSEMOTION)
	{
		event.motion.x = x;
		event.motion.y = y;
	}
	else
	{
		event.button.button = button;
		event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
		event.button.clicks = 1;
		event.button.x = x;
		event.button.y = y;
	}
	ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
	drainEvents();
}
