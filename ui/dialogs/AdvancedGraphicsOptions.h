#pragma once

#include <cstdint>

// The advanced graphics options (dialog type 8): the rendering back end, the filtering of scaled
// drawing, sharpening, vertical synchronisation and the frame-rate limit. A change of back end,
// filtering or vertical synchronisation makes the main loop build a new surface.
void openAdvancedGraphicsOptions();
void onAdvancedGraphicsOptions(std::uint32_t eventId, std::int32_t value);
// The row of the back-end list for the engine's renderer id; 0 for an id the list does not show.
std::int32_t rendererListIndex();
