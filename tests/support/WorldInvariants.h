#pragma once

#include <cstddef>
#include <string>

// What must hold after any server input, however broken: every creature on a tile of the map
// window is the one the map knows by its id and stands on no other tile; the local player is null
// or registered; the dialogs shown or waiting stay within `maxDialogs`. Returns a description of
// the first broken rule, or "" when all hold.
std::string findWorldFault(std::size_t maxDialogs);
