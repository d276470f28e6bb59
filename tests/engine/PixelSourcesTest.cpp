/*
 * Checks the raw four-byte pixels that sprites and pictures are read into, in red-first and
 * blue-first order. Each test first puts a small sprite or picture file in place from canvases,
 * then reads it back through the engine's functions. Sprite results are turned into one colour
 * order before they are compared, so a single expected colour serves both byte orders. Ids or
 * indexes out of range, an unloaded catalog and an absent picture file must all give nothing.
 */
#include "TestPictureFile.h"
#include "support/SpritePixels.h"
#include "support/TestSpriteFile.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "world/SpriteCatalog.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
// The pictures' buffers go back through SDL_free, where the default deleter of unique_ptr would
// use delete.
struct FreePixels
{
	void operator()(std::uint8_t* pixels) const { SDL_free(pixels); }
};
using Pixels = std::unique_ptr<std::uint8_t, FreePixels>;

struct Color
{
	std::uint8_t r, g, b, a;
	bool operator==(const Color& other) const
	{
		return r == other.r && g == other.g && b == other.b && a == other.a;
	}
};

// A sprite whose pixels are given one by one, transparent where not given.
Canvas spriteOf(const std::vector<Color>& pixels)
{
	Canvas sprite(32, 32);
	// Row by row, 32 to a row: index 33 lands at x 1, y 1.
	for(int i = 0; i < int(pixels.size()); ++i)
		sprite.set(i % 32, i / 32, Rgba{pixels[i].r, pixels[i].g, pixels[i].b, pixels[i].a});
	return sprite;
}

Color pixelAt(const std::uint8_t* pixels, int index, bool bgra)
{
	// Four bytes a pixel; only red and blue trade places between the two orders.
	const std::uint8_t* pixel = pixels + index * 4;
	return {bgra ? pixel[2] : pixel[0], pixel[1], bgra ? pixel[0] : pixel[2], pixel[3]};
}
}

TEST(PixelSources, SpritesComeOnlyForIdsFromOneToTheCount)
{
	TestSpriteFile sprites(std::vector<Canvas>(3, spriteOf(std::vector<Color>(32 * 32, Color{10, 20, 30, 255}))));
	for(bool bgra : {false, true})
	{
		SCOPED_TRACE(bgra);
		EXPECT_FALSE(readSpritePixels(0, bgra));
		EXPECT_FALSE(readSpritePixels(4, bgra));
		SpritePixels last = readSpritePixels(3, bgra);
		ASSERT_TRUE(last);
		EXPECT_TRUE(pixelAt(last->data(), 1023, bgra) == (Color{10, 20, 30, 255}));
	}
	g_spriteCatalog.unload();
	EXPECT_EQ(g_spriteCount, 0u);
	EXPECT_FALSE(readSpritePixels(1, true));
}

TEST(PixelSources, OutfitColoursTintTheBaseWhereTheMaskMarksEachPart)
{
	// Base sprite 1 is (200, 100, 50) everywhere; mask sprite 2 marks pixel 0 head, 1 body,
	// 2 legs, 3 feet, 4 nothing, 5 a colour of no part.
	std::vector<Color> mask(32 * 32, Color{0, 0, 0, 0});
	mask[0] = {255, 255, 0, 255};
	mask[1] = {255, 0, 0, 255};
	mask[2] = {0, 255, 0, 255};
	mask[3] = {0, 0, 255, 255};
	mask[5] = {255, 0, 1, 255};
	TestSpriteFile sprites({spriteOf(std::vector<Color>(32 * 32, Color{200, 100, 50, 255})), spriteOf(mask)});

	// Head 0 is white, body 81 is (85, 255, 0), legs 132 is (127, 0, 0), feet 88 is (0, 0, 255).
	const std::uint32_t colors = 88u << 24 | 132u << 16 | 81u << 8 | 0u;
	// Each channel is base times part colour over 255, rounded down: body red is 200 * 85 / 255 =
	// 66, legs red 200 * 127 / 255 = 99. Pixel 5 differs from the body's mark by one in blue and
	// must stay untinted.
	const Color expected[] = {
		{200, 100, 50, 255},
		{66, 100, 0, 255},
		{99, 0, 0, 255},
		{0, 0, 50, 255},
		{200, 100, 50, 255},
		{200, 100, 50, 255},
		{200, 100, 50, 255},
	};
	for(bool bgra : {false, true})
	{
		SCOPED_TRACE(bgra);
		SpritePixels tinted = readColoredSpritePixels(1, 2, colors, bgra);
		ASSERT_TRUE(tinted);
		for(int pixel = 0; pixel < 7; ++pixel)
		{
			SCOPED_TRACE(pixel);
			Color got = pixelAt(tinted->data(), pixel, bgra);
			EXPECT_TRUE(got == expected[pixel]) << int(got.r) << " " << int(got.g) << " " << int(got.b);
		}
	}

	// Without either sprite there is nothing, not a partly made one.
	EXPECT_FALSE(readColoredSpritePixels(1, 3, colors, true));
	EXPECT_FALSE(readColoredSpritePixels(3, 2, colors, true));
	EXPECT_FALSE(readColoredSpritePixels(0, 2, colors, true));
}

TEST(EnginePictures, PicturesComeFromTheProgramsPictureFileUpToItsCount)
{
	Canvas wide(64, 32);
	wide.set(63, 31, Rgba{10, 20, 30, 40});
	TestPictureFile pictures({Canvas(32, 32), wide});
	std::uint32_t width = 0;
	std::uint32_t height = 0;
	Pixels picture(Engine::loadPicture(1, true, width, height));
	ASSERT_NE(picture, nullptr);
	EXPECT_EQ(width, 64u);
	EXPECT_EQ(height, 32u);
	// Pictures count from 0, so 1 is the wide one. Its last pixel, at byte 2047 * 4 = 8188, is the
	// one set at (63, 31).
	const std::uint8_t* last = picture.get() + (64 * 32 - 1) * 4;
	EXPECT_EQ(std::vector<std::uint8_t>(last, last + 4), (std::vector<std::uint8_t>{30, 20, 10, 40}));
	EXPECT_EQ(Pixels(Engine::loadPicture(2, true, width, height)), nullptr);

	g_pictureFile = pictures.path() + ".missing";
	// Index 0 was in range above, so only the absent file can account for the null.
	EXPECT_EQ(Pixels(Engine::loadPicture(0, true, width, height)), nullptr);
}
