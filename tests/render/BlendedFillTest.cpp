/*
 * Checks the blended rectangle fill by painting small in-memory images and comparing the pixels
 * read back with results listed by hand or recomputed in plain integer arithmetic. The blend tests
 * pass no rectangle, so they exercise the arithmetic alone; the later fill tests hold colour and
 * alpha fixed and vary the rectangle and the surface's clip. A last table covers how many workers
 * the rasterizer takes for a processor count.
 */
#include "RasterFixtures.h"

#include <gtest/gtest.h>

namespace
{
// At alpha 128 a white channel over black gives 128 * 255 / 256 = 127.5, stored as 0x7F. In the
// third case each channel differs by one, so the half step rounds away and the pixel stays as it
// was.
TEST(FillRectBlended, HalfAlphaAveragesRoundingDown)
{
	struct Case
	{
		std::uint32_t colour, pixel, result;
	} cases[] = {
	    {0xFFFFFF, 0x000000, 0x7F7F7F},
	    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
	    {0x010203, 0x000102, 0x000102},
	    // The byte above the channels is cleared.
	    {0xAA000000, 0xFF000000, 0x000000},
	};
	for(const Case& c : cases)
	{
		TestImage image(4, 3, SDL_PIXELFORMAT_RGB888);
		image.fill(c.pixel);
		ASSERT_EQ(fillRectBlended(image.surface(), nullptr, c.colour, 128), 0);
		for(std::int32_t y = 0; y < 3; ++y)
			for(std::int32_t x = 0; x < 4; ++x)
				ASSERT_EQ(image.at(x, y), c.result) << std::hex << c.colour << " over " << c.pixel;
	}
}

// Both the packed form (8-bit channels in the low three bytes) and the per-channel form give
// c + floor(a * (v - c) / 256) per channel; only the fourth byte differs: cleared by the packed form,
// 255 in formats with alpha otherwise.
TEST(FillRectBlended, EveryChannelOrderBlendsAlike)
{
	const std::uint32_t formats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
	                                 SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_RGBX8888};
	const std::uint8_t colours[][3] = {{255, 0, 17}, {3, 250, 128}, {0, 0, 0}, {255, 255, 255}};
	const std::uint8_t pixels[][3] = {{0, 255, 200}, {128, 7, 128}, {255, 255, 255}};
	for(std::uint32_t format : formats)
		for(std::uint32_t alpha : {1u, 63u, 127u, 128u, 129u, 200u, 254u})
			for(const auto& colour : colours)
				for(const auto& pixel : pixels)
				{
					TestImage image(3, 2, format);
					SDL_PixelFormat* pixelFormat = image.surface()->format;
					// The starting alpha of 9 is neither 0 nor 255, so a fourth byte left
					// untouched fails the check below.
					image.fill(SDL_MapRGBA(pixelFormat, pixel[0], pixel[1], pixel[2], 9));
					std::uint32_t value = SDL_MapRGBA(pixelFormat, colour[0], colour[1], colour[2], 255);
					fillRectBlended(image.surface(), nullptr, value, std::uint8_t(alpha));
					std::uint8_t channels[4];
					SDL_GetRGBA(image.at(2, 1), pixelFormat, &channels[0], &channels[1], &channels[2], &channels[3]);
					for(int channel = 0; channel < 3; ++channel)
					{
						std::int32_t c = pixel[channel];
						std::int32_t v = colour[channel];
						std::int32_t difference = std::int32_t(alpha) * (v - c);
						// Integer division truncates toward zero, so a negative difference is
						// rounded up in size before it is negated. With alpha 1, c 255 and v 0,
						// the difference -255 gives -(510 / 256) = -1 and so 254, where plain
						// division would leave 255.
						std::int32_t expected = c + (difference >= 0 ? difference / 256 : -((-difference + 255) / 256));
						ASSERT_EQ(channels[channel], expected)
						    << SDL_GetPixelFormatName(format) << " alpha " << alpha << " channel " << channel;
					}
					bool packed = (pixelFormat->Rmask | pixelFormat->Gmask | pixelFormat->Bmask) == 0xFFFFFF;
					if(pixelFormat->Amask)
					{
						ASSERT_EQ(channels[3], packed ? 0 : 255) << SDL_GetPixelFormatName(format);
					}
				}
}

// The call writes the clipped rectangle back through its argument. A miss comes back with a
// negative size: x 0 to 5 against a clip starting at 10 gives x 10, width 5 - 10 = -5. No pixel
// then counts as inside, so the whole image must stay black.
TEST(FillRectBlended, RectangleIsClippedAndReported)
{
	struct Case
	{
		SDL_Rect rect;
		SDL_Rect clipped;
	} cases[] = {
	    {{5, 8, 10, 30}, {10, 10, 5, 20}},
	    {{25, 25, 20, 20}, {25, 25, 5, 5}},
	    {{12, 12, 3, 4}, {12, 12, 3, 4}},
	    {{0, 0, 5, 5}, {10, 10, -5, -5}},
	    {{31, 12, 4, 4}, {31, 12, -1, 4}},
	};
	const SDL_Rect clip = {10, 10, 20, 20};
	for(const Case& c : cases)
	{
		TestImage image(40, 40, SDL_PIXELFORMAT_RGB888);
		image.fill(0);
		SDL_SetClipRect(image.surface(), &clip);
		SDL_Rect rect = c.rect;
		ASSERT_EQ(fillRectBlended(image.surface(), &rect, 0xFFFFFF, 128), 0);
		EXPECT_EQ(rect.x, c.clipped.x);
		EXPECT_EQ(rect.y, c.clipped.y);
		EXPECT_EQ(rect.w, c.clipped.w);
		EXPECT_EQ(rect.h, c.clipped.h);
		for(std::int32_t y = 0; y < 40; ++y)
			for(std::int32_t x = 0; x < 40; ++x)
			{
				bool inside = x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
				ASSERT_EQ(image.at(x, y), inside ? 0x7F7F7Fu : 0u) << x << "," << y;
			}
		EXPECT_TRUE(image.paddingIntact());
	}
}

// The clip set here covers only 3 x 3 pixels, yet each pixel must change: a null rectangle
// bypasses the surface's clip.
TEST(FillRectBlended, NoRectangleMeansTheWholeImageUnclipped)
{
	TestImage image(12, 9, SDL_PIXELFORMAT_RGB888);
	image.fill(0);
	const SDL_Rect clip = {2, 2, 3, 3};
	SDL_SetClipRect(image.surface(), &clip);
	fillRectBlended(image.surface(), nullptr, 0xFFFFFF, 128);
	for(std::int32_t y = 0; y < 9; ++y)
		for(std::int32_t x = 0; x < 12; ++x)
			ASSERT_EQ(image.at(x, y), 0x7F7F7Fu);
	EXPECT_TRUE(image.paddingIntact());
}

TEST(RasterizerPool, WorkerCountFollowsTheProcessorCount)
{
	// An unknown count of 0 still gives one worker, 3 processors give two, and 64 give no more
	// than four.
	struct Case
	{
		std::int32_t processors, workers;
	} cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {64, 4}};
	for(const Case& c : cases)
		EXPECT_EQ(workerCountForProcessors(c.processors), c.workers) << c.processors << " processors";
}
}
