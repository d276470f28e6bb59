#pragma once

// The minimap panel (buildMinimapPanel in SidebarWindows.h): the minimap view with its buttons and
// the day-time strip, and the Edit Mark dialog for the mark under a right click.

#include <cstdint>
#include <string>

enum MinimapEvent : std::uint32_t
{
	MINIMAP_EVENT_ZOOM_IN = 1000,
	MINIMAP_EVENT_ZOOM_OUT = 1001,
	MINIMAP_EVENT_FLOOR_UP = 1002,
	MINIMAP_EVENT_FLOOR_DOWN = 1003,
	MINIMAP_EVENT_NORTH = 1004,
	MINIMAP_EVENT_SOUTH = 1005,
	MINIMAP_EVENT_EAST = 1006,
	MINIMAP_EVENT_WEST = 1007,
	MINIMAP_EVENT_NORTH_WEST = 1008,
	MINIMAP_EVENT_NORTH_EAST = 1009,
	MINIMAP_EVENT_SOUTH_WEST = 1010,
	MINIMAP_EVENT_SOUTH_EAST = 1011,
	MINIMAP_EVENT_CENTRE = 1012,
	MINIMAP_EVENT_MARK_CANCEL = 1500,
	MINIMAP_EVENT_MARK_OK = 1501,
	MINIMAP_EVENT_EDIT_MARK = 2000,
	MINIMAP_EVENT_DELETE_MARK = 2001,
	MINIMAP_EVENT_SET_MARK = 2002
};

// What the Edit Mark dialog starts with: the description and the selected type.
void setMarkBeingEdited(const std::string& description, std::uint8_t type);
std::uint8_t getSelectedMarkType();
void setSelectedMarkType(std::uint8_t type);

void openEditMarkDialog();
void onMinimapPanel(std::uint32_t eventId, std::int32_t value);
