#pragma once

// The demo asset set of the default version written into the benchmarks' preference folder and
// loaded as the program loads it: pictures with the three fonts, sprites and thing types. False
// when something could not be written or loaded.
bool loadDemoWorld();
// Unloads the sprites and thing types and points the pictures back where they were.
void unloadDemoWorld();
