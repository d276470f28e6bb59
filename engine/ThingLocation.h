#pragma once

#include "foundation/Position.h"

#include <cstdint>

// A thing the player acts on: where it is, its id (or, for the move target, the count) and its
// place in the tile's stack. The default place is off the map.
struct ThingLocation
{
	std::uint32_t m_creatureId = 0;
	std::uint16_t m_thingId = 0;
	Position m_position{0xFFFF, 0, 0};
	std::uint8_t m_stackPos = 0;
};
