#pragma once

// The side-bar windows as far as the engine opens them when the game is entered. The four main
// windows (minimap, health and mana bars, inventory, control buttons) go into sidebar 1; the
// others take their remembered sidebar and height, or the first sidebar with room.

void buildMinimapPanel();
void buildStatusBars();
// Minimised: the small form of the inventory.
void buildInventoryPanel(bool minimised);
void buildControlButtons();

// Each closes its window when one is open, else builds and docks it.
void toggleSkillsWindow();
void openStatisticsWindow();
void toggleBattleList();
void toggleVipList();
void togglePartyList();
