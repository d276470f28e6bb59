#pragma once

#include <string>

// The player's ignore and white lists of names, as the engine's menus ask them.
bool isIgnored(const std::string& name);
bool isWhiteListed(const std::string& name);
// Adds the name to the ignore list or takes it off, with a status message.
void toggleIgnore(const std::string& name);
