#pragma once

#include <cstdint>

// Builds the main menu (dialog type 0) and hands it to the engine's main-menu slot: "Enter Game",
// "Access Account", "Options", "Info" and "Exit Game" in a column at the lower left.
void openMainMenu();
void onMainMenu(std::uint32_t eventId, std::int32_t value);
