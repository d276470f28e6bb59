#pragma once

#include "world/MapMark.h"

#include <SDL.h>
#include <cstdint>
#include <vector>

// The area file: 65536 colour bytes, 65536 walking-cost bytes (both indexed x * 256 + y within the
// area), then, when the file goes on, a u32 mark count and per mark u32 x, u32 y, u32 type, a u16
// text length and the text. Integers are little-endian.
constexpr std::uint32_t AUTOMAP_AREA_SQUARES = 65536;
constexpr std::uint8_t AUTOMAP_UNEXPLORED_SPEED = 250;

// Reads the arrays as far as the stream holds them; the missing rest is unexplored (colour 0,
// walking cost 250). False when the stream fails before its end, or when it ends inside the mark
// count or inside the marks it counts: the file was then not read whole, and no marks are given.
bool readAutomapAreaFile(SDL_RWops* stream, std::uint8_t* colors, std::uint8_t* speeds, MapMarks& marks);

// The bytes of a whole file.
std::vector<std::uint8_t> makeAutomapAreaFile(const std::uint8_t* colors, const std::uint8_t* speeds,
	const MapMarks& marks);
