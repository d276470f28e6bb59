#pragma once

// The health and mana bars with the points beside them (buildStatusBars in SidebarWindows.h).

#include "ui/panels/PanelFlashes.h"

#include <cstdint>

// After a stats message: the bars and labels whose values changed.
void updateStatusBars();
void onStatusBarsPanel(std::uint32_t eventId, std::int32_t value);
