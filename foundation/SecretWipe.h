#pragma once

#include <cstddef>
#include <string>

// Zeroes memory that held a secret: a password, a session key, an encryption key or a block in
// clear. A plain memset of memory that is about to be freed or to leave its scope is a dead store,
// which the optimiser may drop; this one stays.
void wipeSecret(void* data, std::size_t size);
// Zeroes the text's bytes and empties it.
void wipeSecret(std::string& text);
// Replaces a secret text, wiping the old bytes first and the given copy after.
void replaceSecret(std::string& secret, std::string& text);
