#pragma once

// Asks before the program closes while a character is in the game.
void openExitWarning();
