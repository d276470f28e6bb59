#pragma once

#include "game/AutoWalkPath.h"

// A path finder for tests that need paths but not the map's search: along x first, then along y,
// on the start's floor; a goal on another floor has no way (result 4).
FoundPath straightPath(const Position& from, const Position& to);
