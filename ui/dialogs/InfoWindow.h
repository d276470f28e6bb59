#pragma once

#include <cstdint>

// The info window (dialog type 5): the program's name and version and a link to the operator's
// web site, whose address comes from the deployment settings.
void openInfoWindow();
void onInfoWindow(std::uint32_t eventId, std::int32_t value);

// The leave-game warning (dialog type 16): "Yes" logs the character out.
void openLeaveGameWarning();
void onLeaveGameWarning(std::uint32_t eventId, std::int32_t value);
