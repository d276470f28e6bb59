#pragma once

#include <cstdint>

// Work that must not run inside the code asking for it goes through SDL's event queue as a user
// event; the main loop calls the receiver on the main thread, in queue order.
enum UserEventCode : std::int32_t
{
	USER_EVENT_FIVE_SECOND_TICK = 0,
	USER_EVENT_SCREENSHOT = 1,
	USER_EVENT_GUI_CALL = 2,
	USER_EVENT_PANEL_WINDOW_DROP = 3,
	USER_EVENT_PANEL_WINDOW_RESIZE = 4,
	USER_EVENT_SECOND_TICK = 5
};

typedef void (*GuiEventHandler)(std::uint32_t eventId, std::int32_t value);

void pushScreenshotEvent(const char* fileName, std::uint32_t flag);
void pushGuiEvent(GuiEventHandler handler, std::uint32_t eventId, std::int32_t value);
// A panel window is named by its serial number, never its address: the window may be gone by the
// time the event is handled, and a new one may live at the same address.
void pushPanelWindowDropEvent(std::uint64_t windowSerial, std::int32_t x, std::int32_t y);
void pushPanelWindowResizeEvent(std::uint64_t windowSerial, std::int32_t width, std::int32_t height);
void pushWindowResizedEvent(std::uint32_t windowId, std::int32_t width, std::int32_t height);
void pushTimerEvent(UserEventCode code);
