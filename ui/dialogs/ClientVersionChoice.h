#pragma once

#include <cstdint>

// Makes the version the client version and recomputes the protocol features. For use out of the
// game only: the game protocol reads the features while it parses the running session's messages.
void chooseClientVersion(std::uint32_t version);
// Unloads the loaded sprites and thing types, which are read by version, so that the next login
// loads them again for the version now set.
void unloadVersionDataFiles();
