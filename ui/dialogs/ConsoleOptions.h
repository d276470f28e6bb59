#pragma once

#include <cstdint>

// The console options (dialog type 9): which server messages also reach the "Server Log" tab,
// time stamps, and private messages over the game view.
void openConsoleOptions();
void onConsoleOptions(std::uint32_t eventId, std::int32_t value);
