#pragma once

// What the container slots and the container's free area share when a drag ends over them.

#include "foundation/Rect.h"

#include <cstdint>

// The slot number of a drop on a container's free area.
const std::uint8_t CONTAINER_FREE_AREA_SLOT = 255;

// Drops the dragged thing into the slot of the container unless it is locked; ends the drag.
void dropIntoContainer(std::uint8_t containerIndex, std::uint8_t slot);
// While a drag lasts, outlines the rect white over an unlocked container and red over a locked
// one and answers true; once the drag has ended answers false, so the hover is forgotten.
bool drawDropOutline(std::uint8_t containerIndex, const Rect& rect);
