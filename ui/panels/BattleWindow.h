#pragma once

// The battle and party windows (toggleBattleList and togglePartyList in SidebarWindows.h): the
// rows of the battle list's creatures, the sort menu and the blinking of the battle window.

#include <cstdint>

bool isBattleListOpen();
bool isPartyListOpen();
// Rebuilds the rows of the window's list area; nothing when the window is closed.
void refillBattleList(bool party);
void openBattleSortMenu(std::int32_t x, std::int32_t y);
// Serves the battle window, the party window and the sort menu.
void onBattleWindow(std::uint32_t eventId, std::int32_t value);
