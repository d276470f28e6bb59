#pragma once

#include <cstddef>
#include <cstdint>

// One input of the game protocol's receive path, as the fuzz target and the parse-time benchmark
// feed it: the first byte picks the client version from GAME_INPUT_VERSIONS, the rest is the payload
// of one received packet (framing off), parsed message by message as the connection hands it over.

// The scripted server's test matrix (tests/servers/catalogue.py) in its order, then a few more.
extern const std::uint32_t GAME_INPUT_VERSIONS[];
extern const std::size_t GAME_INPUT_VERSION_COUNT;

// Once per program: headless message boxes, SDL's events, the CPU primitives and the catalogue's
// item types.
void prepareGameInputs();
// False, with nothing parsed, for an input without a version byte or too long for a packet.
bool parseGameInput(const std::uint8_t* data, std::size_t size);
// Leaves the game and forgets the world, the session and the dialogs, so that the next input starts
// from nothing.
void resetAfterGameInput();
