#pragma once

#include "DemoThings.h"

#include <cstdint>
#include <string>

// The most phases a frame group can have: its count is one byte in every layout.
const std::uint32_t MOST_PHASES = 255;

// Adds `items` item types after the demo's, sharing `sprites` new sprites out among them: each
// item gets as many phases of a one-square look as its share, at least one, so that a set of the
// size players have (a quarter of a million sprites and tens of thousands of items) can be written
// from the demo's art. Each item shows a demo item's single-square picture in one of twelve hues,
// moving through the next hues as it animates, and has that item's attributes. False, with a
// reason in `error`, when the sprites cannot be shared out: fewer than the items, or more than
// MOST_PHASES each.
bool addScaledItems(DemoThingSet& set, std::uint32_t items, std::uint32_t sprites, std::string& error);
