#pragma once

// Builds the main menu (dialog type 0) and hands it to the engine's main-menu slot.
void openMainMenu();
