#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The decoded bitmap of a sprite sheet file is never larger than this; a longer stream is cut here.
const std::size_t SPRITE_SHEET_BITMAP_LIMIT = 1024 * 1024;

// Decodes the bytes of a sprite sheet file: zero padding, a marker byte, four bytes, a varint, the
// 5-byte LZMA properties, an 8-byte size and the raw LZMA stream of a bitmap file. Returns the
// decoded bytes (at most SPRITE_SHEET_BITMAP_LIMIT), or nothing when the header runs past the
// data, the properties are invalid or the stream is corrupt or ends in the middle.
std::vector<std::uint8_t> decodeSpriteSheet(const std::uint8_t* data, std::size_t size);
