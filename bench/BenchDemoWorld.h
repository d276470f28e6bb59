#pragma once

#include <cstdint>

// The demo asset set of the client version (772 unless given) written into the benchmarks'
// preference folder and loaded as the program loads it for that version: pictures with the three
// fonts, sprites and thing types. False when something could not be written or loaded.
bool loadDemoWorld(std::uint32_t clientVersion = 772);
// Unloads the sprites and thing types and points the pictures back where they were.
void unloadDemoWorld();
