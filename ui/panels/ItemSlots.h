#pragma once

// What the equipment slots and the container slots share: the place code of their positions, the
// press that may start a drag, and the slot frame.

#include "foundation/Position.h"
#include "foundation/Rect.h"

#include <cstdint>

struct ItemUI;

// With x OFF_MAP, y 1..13 is an equipment slot and 64 + n open container n.
const std::uint16_t FIRST_CONTAINER_POSITION_Y = 64;

// A left press on a slot: with an item, the item becomes the thing a drag moves, with its count,
// and the press point the drag's start; in any case the left button counts as held.
void pressItemSlot(const ItemUI* item, std::int32_t x, std::int32_t y);
// The 34 x 34 frame around a 32 x 32 slot.
void drawSlotFrame(const Rect& slot);
