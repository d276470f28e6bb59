#pragma once

#include <cstddef>

// Fills the bytes from the operating system's random source, for keys. False when it fails.
bool fillSecureRandom(void* bytes, std::size_t size);

// A source that fills the bytes or says it could not.
using SecureRandomSource = bool (*)(void* bytes, std::size_t size);
// Puts another source in place of the operating system's (a failing one, to see that a login
// without a key is refused); null puts the operating system's back.
void replaceSecureRandomSource(SecureRandomSource source);
