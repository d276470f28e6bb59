#pragma once

#include "render/SpriteSlots.h"
#include "render/Surface.h"

#include <cstdint>

// Gives the making budget of a back end's surface a clock on which every make costs the same, a
// makesPerFrame-th of a frame's allowance, whatever the machine and its load: for tests that count
// what frames make. The software back end's sprites take two makes each (their pixels and their
// first blit), its texts and the GPU back ends' sprites and texts one. False for a surface that
// keeps no sprites.
bool stepMakingClock(Surface& surface, std::int32_t makesPerFrame);

// Gives the making budget of a back end's surface a clock that stands still: no make costs anything,
// so every frame makes all the sprites and texts it draws, however slowly the sanitizers, the
// validation layer or a busy machine let it make them. For tests that check the frame that first
// draws them; a test that counts what frames make steps the clock instead. False for a surface that
// keeps no sprites.
bool makeAllEachFrame(Surface& surface);

// The sprite slots of a back end's surface, which count what the frame under way showed while its
// sprites wait; null for a surface that keeps no sprites.
const SpriteSlots* spriteSlotsOf(const Surface& surface);
