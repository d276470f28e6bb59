#pragma once

#include <string>

// The player's ignore and white lists, which the engine keeps and saves. Names match exactly.

// True while the ignore list is on and holds the name.
bool isIgnored(const std::string& name);
// True for a VIP while VIPs may always message, else while the white list is on and holds the name.
bool isWhiteListed(const std::string& name);
// Takes the name off the ignore list or puts it on (switching the list on), and says which.
void toggleIgnore(const std::string& name);
