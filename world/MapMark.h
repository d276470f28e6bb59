#pragma once

#include <cstdint>
#include <list>
#include <string>

// A mark the player or the server put on one square of the automap: a small icon (types 0 to 19
// have one) with a description. x and y are map coordinates of a square within the mark's area.
struct MapMark
{
	std::string description;
	std::uint16_t x = 0;
	std::uint16_t y = 0;
	std::uint8_t type = 0;
	// Put there by the server in this run, so that it may make way for another (the file does not
	// keep this: a mark read from a file may be the player's own).
	bool byServer = false;
};

// Who sets a mark: a message of the server, or the player with the mark editor.
enum class MarkAuthor : std::uint8_t
{
	SERVER,
	PLAYER
};

// The marks of an area in their order: the minimap draws them in it and the area's file keeps it. A
// list, so that removing one moves none of the others.
using MapMarks = std::list<MapMark>;

// The 11 x 11 icon of a mark type from the interface skin; other types draw nothing.
void drawMapMarkIcon(std::uint8_t type, std::int32_t x, std::int32_t y);
