#pragma once

// The windows of the open containers: window 64 + n shows open container n with one slot per
// unit of capacity, its page bar when the server pages it, and up and close buttons.

#include <cstdint>

class GUI_PanelWindow;

enum ContainerWindowEvent : std::uint32_t
{
	CONTAINER_EVENT_MINIMISE = 1000,
	CONTAINER_EVENT_CLOSE = 1001,
	// The container is gone: the window removes itself without telling the server.
	CONTAINER_EVENT_GONE = 1002,
	CONTAINER_EVENT_WIDTH = 1003,
	CONTAINER_EVENT_HEIGHT = 1004,
	CONTAINER_EVENT_CLOSED = 1005,
	CONTAINER_EVENT_UP = 1006,
	CONTAINER_EVENT_SEARCH = 1007,
	CONTAINER_EVENT_PREVIOUS_PAGE = 1011,
	CONTAINER_EVENT_NEXT_PAGE = 1012,
	// The container changed: the window is rebuilt outside of drawing.
	CONTAINER_EVENT_REBUILD = 1014
};

// The event id a container window's widgets report, carrying the container's index.
std::uint32_t packContainerEvent(std::uint32_t eventId, std::uint8_t index);

// Shows the window of open container index, or brings the shown one up to date.
void openContainerWindow(std::uint8_t index);
// Brings the window (found by its id when null) up to date with its container.
void refreshContainerWindow(std::uint8_t index, GUI_PanelWindow* window);
void onContainerWindowEvent(std::uint32_t packedEventId, std::int32_t value);
