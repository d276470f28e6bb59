#pragma once

#include <string>

// What must hold after any server input, however broken: every creature on a tile of the map
// window is the one the map knows by its id and stands on no other tile; the local player is null
// or registered; a dialog the server opens replaces an open one of its kind, so at most one of each
// of the 36 kinds is shown or waiting (tutorial hints, which stack, not counted). Returns a description of the first broken rule, or "" when
// all hold.
std::string findWorldFault();
