#pragma once

#include <cstdint>

// The picture sheet that holds every frame, button, box and strip of the widgets.
const std::uint16_t SKIN_SHEET = 3;

// How long the pointer must rest before a widget's tooltip shows.
const std::uint32_t TOOLTIP_DELAY_MS = 500;
