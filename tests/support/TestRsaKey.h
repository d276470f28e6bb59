#pragma once

#include <cstdint>
#include <vector>

// The private half of the project's own RSA key pair, whose public modulus is the client's
// built-in default. It exists only here, for scripted servers that read the client's login blocks.
extern const char TEST_RSA_PRIVATE_EXPONENT[];

// Decrypts one 128-byte block (a big-endian number) with the test key: m = c^d mod n.
std::vector<std::uint8_t> decryptWithTestKey(const std::uint8_t* block);
