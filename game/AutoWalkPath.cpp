/*
 * Asks the map for a path and hands its answer on as a FoundPath.
 */
#include "game/AutoWalkPath.h"

#include "world/Map.h"

FoundPath findMapPath(const Position& from, const Position& to)
{
	auto [steps, result] = g_map.findPathKvt(from, to);
	FoundPath found;
	found.steps = std::move(steps);
	found.result = result;
	return found;
}
