#pragma once

#include <set>
#include <string>

// The side-bar windows the key actions open and close: each closes its window when one is open,
// else builds it and docks it where it was last.
void toggleSkillsWindow();
void toggleBattleList();
void toggleVipList();

// The name is on the player's VIP list.
bool isVip(const std::string& name);
// The names of the VIP list, as the VIP panel will keep them from the server's messages.
std::set<std::string>& getVipNames();
