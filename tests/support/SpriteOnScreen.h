#pragma once

#include <cstdint>

// The opaque pixels of a 32 x 32 sprite of the loaded sprite store that differ, by more than 2 in
// a channel, from the screen at (x, y); -1 when the sprite cannot be loaded. The screen is read
// back from a surface: four bytes a pixel, red first unless bgra.
std::int32_t countSpriteMismatches(std::uint32_t spriteId, const std::uint8_t* screen, bool bgra,
	std::int32_t screenWidth, std::int32_t x, std::int32_t y);
