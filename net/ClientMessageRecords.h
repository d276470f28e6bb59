#pragma once

#include "foundation/Position.h"

#include <cstdint>

// The records that some client messages without a sender take; their fields are written in the
// order they are declared.
struct RewardCollection
{
	std::uint16_t value = 0;
	std::uint8_t count = 0;
};

struct RequestItems
{
	std::uint16_t itemId = 0;
	std::uint8_t count = 0;
};

struct Message90Record
{
	std::uint8_t kind = 0;
	std::uint8_t value = 0;
	Position position;
	std::uint16_t thingId = 0;
	std::uint8_t stackPosition = 0;
};

// Kind 0 names a position; kinds 1 and 3 a thing id with a byte.
struct MessageCDRecord
{
	std::uint8_t kind = 0;
	Position position;
	std::uint16_t thingId = 0;
	std::uint8_t value = 0;
};
