#pragma once

#include "foundation/Position.h"

#include <cstdint>
#include <vector>

// What the path finder answers for an autowalk: the steps, the first one last, and a result code:
// 0 found; 3 and 8 out of range; 4 and 11 no way; 7 not possible; 9 first go downstairs; 10 first
// go upstairs; any other a failure without a known reason.
struct FoundPath
{
	std::vector<Direction> steps;
	std::uint8_t result = 0;
};

using PathFinder = FoundPath (*)(const Position& from, const Position& to);

// The map's path finder, which the session uses unless a test puts its own.
FoundPath findMapPath(const Position& from, const Position& to);
