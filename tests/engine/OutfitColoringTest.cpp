/*
 * Checks that colorOutfitPixels multiplies a base sprite in place by the factors of the part its
 * mask colour selects, in RGBA and BGRA order alike, and leaves pixels under another mask colour
 * unchanged.
 */
#include "engine/OutfitColoring.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// Sprites of 32 x 32 pixels filled with one colour, given red, green, blue, alpha and stored in
// the requested byte order.
std::vector<std::uint8_t> sprite(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, bool bgra)
{
	std::vector<std::uint8_t> pixels;
	for(int i = 0; i < 32 * 32; ++i)
		pixels.insert(pixels.end(), {bgra ? b : r, g, bgra ? r : b, a});
	return pixels;
}

// One row per part with its red, green and blue factors; the expected values below tie row 0 to
// yellow, 1 to red, 2 to green and 3 to blue.
const float FACTORS[OUTFIT_PARTS][3] = {{0.25f, 0.25f, 0.25f}, {0.5f, 1.0f, 0.0f}, {1.0f, 0.5f, 0.5f}, {0.0f, 0.0f, 1.0f}};
}

TEST(OutfitColoring, TemplateColoursPickTheirPartInBothByteOrders)
{
	struct Case
	{
		const char* name;
		std::uint8_t mask[4];
		std::uint8_t expected[4];
	};
	// Base 200, 100, 50 under yellow gives 50, 25 and 12, as 12.5 loses its fraction; alpha stays
	// 77.
	const Case cases[] = {
		{"body (red)", {255, 0, 0, 255}, {100, 100, 0, 77}},
		{"head (yellow)", {255, 255, 0, 255}, {50, 25, 12, 77}},
		{"legs (green)", {0, 255, 0, 255}, {200, 50, 25, 77}},
		{"feet (blue)", {0, 0, 255, 255}, {0, 0, 50, 77}},
		{"yellow not quite opaque", {255, 255, 0, 254}, {200, 100, 50, 77}},
		{"another colour", {255, 0, 1, 255}, {200, 100, 50, 77}},
	};
	for(bool bgra : {false, true})
		for(const Case& c : cases)
		{
			SCOPED_TRACE(std::string(c.name) + (bgra ? " BGRA" : " RGBA"));
			std::vector<std::uint8_t> base = sprite(200, 100, 50, 77, bgra);
			std::vector<std::uint8_t> mask = sprite(c.mask[0], c.mask[1], c.mask[2], c.mask[3], bgra);
			colorOutfitPixels(base.data(), mask.data(), FACTORS, bgra);
			EXPECT_EQ(base, sprite(c.expected[0], c.expected[1], c.expected[2], c.expected[3], bgra));
		}
}
