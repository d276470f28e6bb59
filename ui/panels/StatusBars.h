#pragma once

// The health and mana bars with the points beside them (buildStatusBars in SidebarWindows.h).

#include <cstdint>

// After a stats message: the bars and labels whose values changed.
void updateStatusBars();
// Starts, or restarts, the blinking highlight over the window.
void flashStatusBars();
void onStatusBarsPanel(std::uint32_t eventId, std::int32_t value);
