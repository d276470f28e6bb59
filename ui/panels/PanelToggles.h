#pragma once

#include <set>
#include <string>

// The name is on the player's VIP list.
bool isVip(const std::string& name);
// The names of the VIP list, as the VIP panel will keep them from the server's messages.
std::set<std::string>& getVipNames();
