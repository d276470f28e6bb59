#pragma once

#include <cstdint>

// The graphics options (dialog type 7): window or full screen, and the full-screen display mode.
// A change that affects the screen in use makes the main loop build a new surface and window.
void openGraphicsOptions();
void onGraphicsOptions(std::uint32_t eventId, std::int32_t value);
