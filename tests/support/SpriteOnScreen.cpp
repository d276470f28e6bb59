/*
 * Compares a sprite, read red first, with a square of the screen image pixel by pixel, skipping
 * fully transparent ones.
 */
#include "support/SpriteOnScreen.h"

#include "support/SpritePixels.h"

#include <cstdlib>

std::int32_t countSpriteMismatches(std::uint32_t spriteId, const std::uint8_t* screen, bool bgra,
	std::int32_t screenWidth, std::int32_t x, std::int32_t y)
{
	const SpritePixels expected = readSpritePixels(spriteId, false);
	if(!expected)
		return -1;
	std::int32_t mismatches = 0;
	for(std::int32_t row = 0; row < 32; ++row)
		for(std::int32_t column = 0; column < 32; ++column)
		{
			const std::uint8_t* want = expected->data() + (row * 32 + column) * 4;
			if(want[3] == 0)
				continue;
			// Rows follow each other without padding, and the whole 32 x 32 square must lie inside
			// the screen.
			const std::uint8_t* got =
				screen + (std::size_t(y + row) * std::size_t(screenWidth) + std::size_t(x + column)) * 4;
			if(std::abs(got[bgra ? 2 : 0] - want[0]) > 2 || std::abs(got[1] - want[1]) > 2 ||
				std::abs(got[bgra ? 0 : 2] - want[2]) > 2)
				++mismatches;
		}
	return mismatches;
}
