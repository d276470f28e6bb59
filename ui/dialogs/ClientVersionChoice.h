#pragma once

#include <cstdint>

// Makes the version the client version and recomputes the protocol features. The sprites and thing
// types loaded for another version are unloaded, so that the next login loads them for this one;
// those loaded for this version stay. For use out of the game only: the game protocol reads the
// features while it parses the running session's messages.
void chooseClientVersion(std::uint32_t version);
