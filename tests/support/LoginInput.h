#pragma once

#include <cstddef>
#include <cstdint>

// One input of the login protocol's reply parser, as the fuzz target and the parse-time benchmark
// feed it: the first byte picks the client version from LOGIN_INPUT_VERSIONS, the rest is the
// payload of one received packet (framing off), parsed message by message as the connection hands
// it over.

extern const std::uint32_t LOGIN_INPUT_VERSIONS[];
extern const std::size_t LOGIN_INPUT_VERSION_COUNT;

// Once per program: SDL's events and the CPU primitives.
void prepareLoginInputs();
// False, with nothing parsed, for an input without a version byte or too long for a packet.
bool parseLoginInput(const std::uint8_t* data, std::size_t size);
// Closes the dialogs the input opened, so that the next input starts from nothing.
void resetAfterLoginInput();
