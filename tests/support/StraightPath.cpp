/*
 * Lists the steps in walking order, then stores them reversed.
 */
#include "support/StraightPath.h"

FoundPath straightPath(const Position& from, const Position& to)
{
	FoundPath found;
	if(from.z != to.z)
	{
		found.result = 4;
		return found;
	}
	std::vector<Direction> steps;
	// Each step brings the offset one nearer to 0: dx 2 and dy -1 give east, east, north.
	for(std::int32_t dx = to.offsetX(from); dx != 0; dx += dx > 0 ? -1 : 1)
		steps.push_back(dx > 0 ? DIRECTION_EAST : DIRECTION_WEST);
	for(std::int32_t dy = to.offsetY(from); dy != 0; dy += dy > 0 ? -1 : 1)
		steps.push_back(dy > 0 ? DIRECTION_SOUTH : DIRECTION_NORTH);
	// The first step is the last element.
	found.steps.assign(steps.rbegin(), steps.rend());
	return found;
}
