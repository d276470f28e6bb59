#pragma once

#include <cstddef>

// Fills the bytes from the operating system's random source, for keys. False when it fails.
bool fillSecureRandom(void* bytes, std::size_t size);
