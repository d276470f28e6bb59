#pragma once

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Opens a file for reading from a copy in memory when one can be made (`buffer`, freed by the
// caller with SDL_free after closing the stream), else from the file itself; null when it does
// not open.
SDL_RWops* openWholeFile(const std::string& path, void*& buffer);

// Reads the whole file into `bytes`; false when it does not open, cannot be read or is larger
// than `maximumSize`.
bool readWholeFile(const std::string& path, std::size_t maximumSize, std::vector<std::uint8_t>& bytes);
