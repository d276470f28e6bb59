/*
 * Packs the program's own events into SDL events and puts them in SDL's queue. Most go through
 * pushUserEvent, which spreads a code and three values over the fields of a user event, so whoever
 * handles a code must unpack the fields as its push function filled them. The window resize
 * instead uses SDL's own window event type.
 */
#include "foundation/UserEvents.h"

#include <SDL.h>

namespace
{
void pushUserEvent(std::int32_t code, void* data1, std::intptr_t data2, std::uint32_t third)
{
	SDL_Event event;
	SDL_zero(event);
	event.type = SDL_USEREVENT;
	event.user.code = code;
	// Carries the third value, not a window's id, because the user event has no other spare 32-bit
	// field.
	event.user.windowID = third;
	event.user.data1 = data1;
	event.user.data2 = reinterpret_cast<void*>(data2);
	SDL_PushEvent(&event);
}
}

void pushScreenshotEvent(const char* fileName, std::uint32_t flag)
{
	SDL_Event event;
	SDL_zero(event);
	event.type = SDL_USEREVENT;
	event.user.code = USER_EVENT_SCREENSHOT;
	// The event is read after this call returns, when the caller's name may be gone.
	event.user.data1 = SDL_strdup(fileName);
	event.user.data2 = reinterpret_cast<void*>(std::uintptr_t(flag));
	// The copy of the name belongs to the event; a refused push must not leak it.
	if(SDL_PushEvent(&event) != 1)
		SDL_free(event.user.data1);
}

void pushGuiEvent(GuiEventHandler handler, std::uint32_t eventId, std::int32_t value)
{
	// The value travels as unsigned: -1 becomes 0xFFFFFFFF, and converting back to 32 signed bits
	// restores it.
	pushUserEvent(USER_EVENT_GUI_CALL, reinterpret_cast<void*>(handler), std::intptr_t(std::uintptr_t(eventId)),
	              std::uint32_t(value));
}

void pushPanelWindowDropEvent(std::uint64_t windowSerial, std::int32_t x, std::int32_t y)
{
	pushUserEvent(USER_EVENT_PANEL_WINDOW_DROP, reinterpret_cast<void*>(std::uintptr_t(windowSerial)),
		std::intptr_t(y), std::uint32_t(x));
}

void pushPanelWindowResizeEvent(std::uint64_t windowSerial, std::int32_t width, std::int32_t height)
{
	// Height goes in data2 and width in windowID, matching y and x of the drop event.
	pushUserEvent(USER_EVENT_PANEL_WINDOW_RESIZE, reinterpret_cast<void*>(std::uintptr_t(windowSerial)),
		std::intptr_t(height), std::uint32_t(width));
}

void pushTimerEvent(UserEventCode code)
{
	pushUserEvent(code, nullptr, 0, 0);
}

void pushWindowResizedEvent(std::uint32_t windowId, std::int32_t width, std::int32_t height)
{
	SDL_Event event;
	SDL_zero(event);
	event.type = SDL_WINDOWEVENT;
	event.window.windowID = windowId;
	event.window.event = SDL_WINDOWEVENT_RESIZED;
	event.window.data1 = width;
	event.window.data2 = height;
	SDL_PushEvent(&event);
}
