#pragma once

#include <cstdint>

// Asks before the program closes while a character is in the game (dialog type 15): "Logout"
// logs out and keeps the program running, "Exit" logs out and ends it at once, "Cancel" goes back.
void openExitWarning();
void onExitWarning(std::uint32_t eventId, std::int32_t value);
