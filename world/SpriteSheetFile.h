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

// A sheet is 12 x 12 cells of 32 pixels.
const std::uint32_t SPRITE_SHEET_CELLS = 12;
const std::uint32_t SPRITE_SHEET_PIXELS = SPRITE_SHEET_CELLS * 32;

// Where one tile of a sheet lies in its bitmap, in cells.
struct SheetCell
{
	std::uint32_t tile;
	std::uint8_t column;
	std::uint8_t row;
};

// The cells of the tiles from `firstIndex` to `lastIndex`, in tile order: sprites fill the sheet
// row by row, and the tiles of one sprite run from its lower right cell leftwards, then upwards.
// Tiles beyond the 144 cells get none; a sprite type outside 0 to 3 gets no cells at all.
std::vector<SheetCell> sheetCells(std::int32_t spriteType, std::uint32_t firstIndex, std::uint32_t lastIndex);
