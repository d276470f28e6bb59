#pragma once

#include "render/Surface.h"

#include <cstdint>

// Gives the making budget of a back end's surface a clock on which every make costs the same, a
// makesPerFrame-th of a frame's allowance, whatever the machine and its load: for tests that count
// what frames make. The software back end's sprites take two makes each (their pixels and their
// first blit), its texts and the GPU back ends' sprites and texts one. False for a surface that
// keeps no sprites.
bool stepMakingClock(Surface& surface, std::int32_t makesPerFrame);
