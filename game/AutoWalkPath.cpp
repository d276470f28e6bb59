#include "game/AutoWalkPath.h"

#include "foundation/StandInCalls.h"

// The map's path finder is not built yet: every search fails without a known reason.
FoundPath findMapPath(const Position& from, const Position& to)
{
	recordStandInCall("findPathKvt", from, to);
	FoundPath found;
	found.result = 1;
	return found;
}
