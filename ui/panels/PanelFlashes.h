#pragma once

// Make a side-bar window blink to draw the player's eye: the battle list (opened first when it is
// closed) and, when it is open, the health and mana window.
void flashBattleList();
void flashStatusBars();
