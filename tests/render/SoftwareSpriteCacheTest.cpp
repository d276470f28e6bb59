#include "render/SoftwareSpriteCache.h"
#include "world/SpriteCatalog.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
const std::uint32_t BACKGROUND = 0xFF302010;

// Sprite n: its left half transparent, its right half opaque in a colour of its own, in blue,
// green, red, alpha bytes as the engine hands them to the software back end.
void writeHalfSprite(std::uint32_t id, std::uint8_t* pixels)
{
	std::memset(pixels, 0, SPRITE_BYTES);
	for(int y = 0; y < 32; ++y)
		for(int x = 16; x < 32; ++x)
		{
			std::uint8_t* pixel = pixels + (y * 32 + x) * 4;
			pixel[0] = std::uint8_t(id);
			pixel[1] = std::uint8_t(id >> 8);
			pixel[2] = 0x40;
			pixel[3] = 255;
		}
}

// The colour, as 0xAARRGGBB, of sprite n's opaque half.
std::uint32_t opaqueHalf(std::uint32_t id)
{
	return 0xFF400000u | (id & 0xFFFF);
}

// The software sprite cache drawing into a 64 x 64 target of its image format, as the back end
// blits: every image blitted where it is drawn, so SDL maps and encodes it for the target.
class SoftwareSpriteCacheTest : public ::testing::Test
{
protected:
	void open(std::uint32_t format)
	{
		SpritePixelSource source;
		source.spriteCount = [] { return 100000u; };
		source.readSprite = [this](std::uint32_t id, std::uint8_t* pixels)
		{
			loads.push_back(id);
			writeHalfSprite(id, pixels);
			return true;
		};
		source.readColoredSprite = [this](std::uint32_t, std::uint32_t, std::uint32_t outfitColors, std::uint8_t* pixels)
		{
			++colourings;
			writeHalfSprite(outfitColors, pixels);
			return true;
		};
		cache = std::make_unique<SoftwareSpriteCache>(making, source);
		cache->setImageFormat(format);
		target.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, format));
		ASSERT_NE(target, nullptr);
	}

	// Draws the sprite at (0, 0) over the background; false when its opaque half does not show.
	bool drawAlone(std::uint32_t id)
	{
		SDL_FillRect(target.get(), nullptr, SDL_MapRGBA(target->format, 0x30, 0x20, 0x10, 0xFF));
		return draw(id);
	}
	bool draw(std::uint32_t id)
	{
		cache->draw(SpriteRequest::plain(id), target.get(), {0, 0, 32, 32}, {0, 0, 32, 32});
		return pixelAt(20, 30) == opaqueHalf(id);
	}
	// Draws the sprites in frames of a thousand.
	void drawInFrames(std::uint32_t first, std::uint32_t last)
	{
		for(std::uint32_t id = first; id <= last; ++id)
		{
			if((id - first) % 1000 == 0)
				cache->beginFrame();
			ASSERT_TRUE(draw(id)) << id;
		}
	}

	// The target's pixel as 0xAARRGGBB.
	std::uint32_t pixelAt(int x, int y)
	{
		std::uint32_t raw = static_cast<const std::uint32_t*>(target->pixels)[y * target->pitch / 4 + x];
		std::uint8_t r, g, b, a;
		SDL_GetRGBA(raw, target->format, &r, &g, &b, &a);
		return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
	}

	void expectDrawn(std::uint32_t id)
	{
		ASSERT_TRUE(drawAlone(id)) << id;
		EXPECT_EQ(pixelAt(4, 4), BACKGROUND) << "sprite " << id << ": its transparent half";
		EXPECT_EQ(pixelAt(20, 30), opaqueHalf(id)) << "sprite " << id << ": its opaque half";
	}

	// Making costs nothing on its clock: every frame makes all it is asked for.
	MakingBudget making{[] { return std::int64_t(0); }};
	std::unique_ptr<SoftwareSpriteCache> cache;
	std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> target{nullptr, SDL_FreeSurface};
	std::vector<std::uint32_t> loads;
	std::int32_t colourings = 0;
};
}

// An evicted sprite's image is written over with the pixels of the sprite that takes its place: the
// same SDL image, not one freed and made anew, since freeing an image makes SDL search a list of every
// image ever blitted to the target, as long as the cache. The test marks every image of a full cache
// and finds its mark on the new sprites' images.
TEST_F(SoftwareSpriteCacheTest, ANewSpriteTakesTheImageOfTheEvictedOneAndEachIsDrawnInItsOwnPixels)
{
	int mark = 0;
	for(std::uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888})
	{
		SCOPED_TRACE(SDL_GetPixelFormatName(format));
		open(format);
		drawInFrames(1, SoftwareSpriteCache::CAPACITY);
		for(std::uint32_t id = 1; id <= SoftwareSpriteCache::CAPACITY; ++id)
		{
			SDL_Surface* image = cache->find(SpriteRequest::plain(id));
			ASSERT_NE(image, nullptr) << id;
			image->userdata = &mark;
		}
		// A hundred new sprites take the images of the hundred least recently drawn.
		drawInFrames(SoftwareSpriteCache::CAPACITY + 1, SoftwareSpriteCache::CAPACITY + 100);
		EXPECT_EQ(cache->size(), SoftwareSpriteCache::CAPACITY);
		for(std::uint32_t id = SoftwareSpriteCache::CAPACITY + 1; id <= SoftwareSpriteCache::CAPACITY + 100; ++id)
		{
			SDL_Surface* image = cache->find(SpriteRequest::plain(id));
			ASSERT_NE(image, nullptr) << id;
			ASSERT_EQ(image->userdata, &mark) << "sprite " << id << " has an image of its own";
		}
		cache->beginFrame();
		expectDrawn(SoftwareSpriteCache::CAPACITY + 1);
		loads.clear();
		expectDrawn(1);
		expectDrawn(200);
		EXPECT_EQ(loads, std::vector<std::uint32_t>{1});

		cache->clear();
		EXPECT_EQ(cache->size(), 0);
		expectDrawn(200);
		EXPECT_EQ(loads, (std::vector<std::uint32_t>{1, 200}));
	}
}

// SDL encodes a new image at its first blit, which costs more than making its pixels: the blit is
// part of the making, charged as that is. A frame of a thousand outfits new in every sprite comes
// after a frame whose texts waited, on a clock on which each make and each first blit takes a
// hundredth of the allowance: the colourings' makes and first blits spend the sprites' half of it
// less the quarter they leave plain sprites, and the bases the other outfits show, made and blitted
// for the first time, spend the bases' own allowance and take nothing from the texts.
TEST_F(SoftwareSpriteCacheTest, AFramesFirstBlitsAreChargedAsTheirMakingIs)
{
	open(SDL_PIXELFORMAT_ARGB8888);
	const std::int64_t FRAME = MakingBudget::NANOSECONDS_PER_FRAME;
	const std::int64_t STEP = FRAME / 100;
	// A make reads the clock as it starts and as it ends: the clock moves only within makes.
	std::int64_t now = 0;
	std::int64_t reads = 0;
	making.setClock([&now, &reads] { return ++reads % 2 == 0 ? now += STEP : now; });
	auto makeTexts = [&] {
		std::int32_t texts = 0;
		while(texts < 1000 && making.allows(MakingBudget::TEXTS))
		{
			MakingBudget::Making text(making, MakingBudget::TEXTS);
			++texts;
		}
		return texts;
	};
	making.beginFrame();
	makeTexts();
	making.beginFrame();
	cache->beginFrame();
	for(std::uint32_t n = 0; n < 1000; ++n)
		cache->draw(SpriteRequest::coloredSprite(1 + 2 * n, 2 + 2 * n, n + 1), target.get(), {0, 0, 32, 32},
			{0, 0, 32, 32});
	// A colouring's make and its first blit take a step each, and so do a base's; the last colouring
	// crosses what the colourings may spend.
	const std::int64_t colouringsMay = FRAME / 2 - FRAME / 4;
	EXPECT_EQ(colourings, std::int32_t((colouringsMay + 2 * STEP - 1) / (2 * STEP)));
	EXPECT_EQ(loads.size(), std::size_t(MakingBudget::STAND_IN_NANOSECONDS_PER_FRAME / (2 * STEP)));
	// The first text of a frame goes uncharged; the texts have what the colourings left.
	EXPECT_EQ(makeTexts(), 1 + std::int32_t((FRAME - 2 * STEP * colourings) / STEP));
}
