#pragma once

#include <cstdint>
#include <string>

// The bytes of a sprite sheet file holding `bitmap` (a bitmap file): a little zero padding, a
// marker byte, four bytes, a varint, then the LZMA properties, an 8-byte size and the compressed
// stream with its end marker. Empty when the encoder fails.
std::string encodeSpriteSheet(const std::string& bitmap);
