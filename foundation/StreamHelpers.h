#pragma once

#include <SDL.h>
#include <cstdint>
#include <string>

// Readers and writers of the string and integer encodings of the binary files. They report no
// errors: a byte past the end of the stream reads as 0 and callers check the values.

// A u16 little-endian byte count, then the bytes. Bytes missing at the end of the stream read as 0.
std::string readStringU16(SDL_RWops* stream);
// Stores the length modulo 65536 and exactly that many leading bytes, so length and bytes match.
void writeStringU16(SDL_RWops* stream, const std::string& text);

// Base-128 varints, least significant group first. An overlong varint (more than 5 or 10 bytes)
// gives 0 and leaves the stream behind the bytes read.
std::uint32_t readVarint32(SDL_RWops* stream);
std::uint64_t readVarint64(SDL_RWops* stream);
// A varint byte count: 0 when it is overlong or not below 2147481600.
std::uint32_t readVarintLength(SDL_RWops* stream);
// A varint byte count, then the bytes. A count beyond the end of the stream gives the empty string
// and leaves the stream at its end.
std::string readVarintString(SDL_RWops* stream);
