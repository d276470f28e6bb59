#include "render/HeldTexelWrites.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// A write as the device was given it: the texture, where it goes (x numbers the writes of a test in
// the order they were asked for), its size, and the first and last of its pixels' bytes.
struct Given
{
	TextureHandle texture;
	std::int32_t x;
	std::int32_t width;
	std::int32_t height;
	std::uint8_t first;
	std::uint8_t last;

	bool operator==(const Given& other) const
	{
		return texture == other.texture && x == other.x && width == other.width && height == other.height &&
			first == other.first && last == other.last;
	}
};

class HeldTexelWritesTest : public ::testing::Test
{
protected:
	// Asks for a write of width x height pixels into the texture, whose bytes all read the write's
	// number; returns the write as the device should be given it.
	Given write(TextureHandle texture, std::int32_t width, std::int32_t height)
	{
		const std::int32_t number = m_asked++;
		m_pixels.assign(std::size_t(width) * std::size_t(height) * 4, std::uint8_t(number));
		m_held.hold(texture, number, 0, width, height, m_pixels.data());
		// The caller's pixels are its own again at once.
		m_pixels.assign(m_pixels.size(), 0xEE);
		return {texture, number, width, height, std::uint8_t(number), std::uint8_t(number)};
	}

	std::vector<Given> m_given;
	// The making budget's clock, which each write given to the device moves on by what it costs.
	std::int64_t m_now = 0;
	std::int64_t m_writeCost = 0;
	MakingBudget m_budget{[this] { return m_now; }};
	HeldTexelWrites m_held{[this](TextureHandle texture, std::int32_t x, std::int32_t, std::int32_t width,
							   std::int32_t height, const std::uint8_t* pixels) {
							   m_given.push_back({texture, x, width, height, pixels[0],
								   pixels[std::size_t(width) * std::size_t(height) * 4 - 1]});
							   m_now += m_writeCost;
						   },
		m_budget};
	std::int32_t m_asked = 0;
	std::vector<std::uint8_t> m_pixels;
};
}

TEST_F(HeldTexelWritesTest, WritesWaitForTheNextDrawAndGoOnceEachInTheirOrder)
{
	const Given first = write(1, 32, 32);
	const Given second = write(2, 100, 12);
	const Given third = write(1, 32, 32);
	EXPECT_TRUE(m_given.empty());
	m_held.writeAll();
	EXPECT_EQ(m_given, (std::vector<Given>{first, second, third}));
	m_held.writeAll();
	EXPECT_EQ(m_given.size(), 3u);
}

// Nothing can have drawn a texture made since the last draw: its writes go at once, held nowhere,
// until the next draw, after which they wait like any other.
TEST_F(HeldTexelWritesTest, ATextureMadeSinceTheLastDrawIsWrittenAtOnce)
{
	const Given held = write(1, 32, 32);
	m_held.made(5);
	const Given page = write(5, 4096, 32);
	EXPECT_EQ(m_given, std::vector<Given>{page});
	m_held.writeAll();
	EXPECT_EQ(m_given, (std::vector<Given>{page, held}));
	const Given drawn = write(5, 32, 32);
	EXPECT_EQ(m_given.size(), 2u);
	m_held.writeAll();
	EXPECT_EQ(m_given.back(), drawn);
}

// Frames of new sprites, of new texts, of rows and of a texture written whole: a frame that would
// hold more than the bound gives the device what it holds before it goes on, so that what the held
// writes take never passes their bound, in that frame or after; every write still goes once, in
// its order.
TEST_F(HeldTexelWritesTest, WhatIsHeldStaysWithinItsBoundWhateverAFrameWrites)
{
	const struct
	{
		const char* what;
		std::int32_t width;
		std::int32_t height;
		std::size_t perFrame;
	} cases[] = {
		{"sprites, three bounds a frame", 32, 32, 3 * HeldTexelWrites::MAX_BYTES / 4096},
		{"small texts, more than a bound's writes", 6, 4, 3 * HeldTexelWrites::MAX_WRITES},
		{"rows of a page", 4096, 32, 40},
		{"areas of an uneven size", 256, 251, 100},
		{"a texture whole, larger than the bound", 2048, 1024, 3},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		for(std::int32_t frame = 0; frame < 3; ++frame)
		{
			m_given.clear();
			std::vector<Given> asked;
			std::size_t askedBytes = 0, largestHeld = 0;
			for(std::size_t n = 0; n < c.perFrame; ++n)
			{
				asked.push_back(write(TextureHandle(1 + n % 3), c.width, c.height));
				askedBytes += std::size_t(c.width) * std::size_t(c.height) * 4;
				std::size_t givenBytes = 0;
				for(const Given& given : m_given)
					givenBytes += std::size_t(given.width) * std::size_t(given.height) * 4;
				largestHeld = std::max(largestHeld, askedBytes - givenBytes);
				ASSERT_LE(m_held.storageBytes(), HeldTexelWrites::STORAGE_BYTES) << "write " << n;
			}
			EXPECT_LE(largestHeld, HeldTexelWrites::MAX_BYTES);
			m_held.writeAll();
			EXPECT_EQ(m_given, asked);
			EXPECT_LE(m_held.storageBytes(), HeldTexelWrites::STORAGE_BYTES);
		}
	}
}

// The storage of what is held is taken whole at the first write held and kept, between frames too:
// writes of sizes that no doubling of it reaches the bound with, as sprites of a 24-pixel column and
// lines of text are, find it no larger than its bound after every write, and all of it there from
// the first write on, so that no later write takes memory.
TEST_F(HeldTexelWritesTest, TheStorageIsTakenOnceWholeWhateverTheWritesSizes)
{
	const struct
	{
		const char* what;
		std::int32_t width;
		std::int32_t height;
	} cases[] = {{"3 KiB writes", 24, 32}, {"lines of text", 203, 14}, {"a text of a few glyphs", 37, 13}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		HeldTexelWrites held([](TextureHandle, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
								 const std::uint8_t*) {},
			m_budget);
		EXPECT_EQ(held.storageBytes(), 0u) << "nothing is taken before a write is held";
		const std::vector<std::uint8_t> pixels(std::size_t(c.width) * std::size_t(c.height) * 4, 1);
		held.hold(1, 0, 0, c.width, c.height, pixels.data());
		EXPECT_EQ(held.storageBytes(), HeldTexelWrites::STORAGE_BYTES);
		for(std::int32_t frame = 0; frame < 3; ++frame)
		{
			for(std::size_t bytes = 0; bytes < 3 * HeldTexelWrites::MAX_BYTES; bytes += pixels.size())
			{
				held.hold(1, 0, 0, c.width, c.height, pixels.data());
				ASSERT_EQ(held.storageBytes(), HeldTexelWrites::STORAGE_BYTES) << bytes;
			}
			held.writeAll();
			EXPECT_EQ(held.storageBytes(), HeldTexelWrites::STORAGE_BYTES);
		}
	}
}

// Giving the device what is held at the bound makes the driver draw the quads the frame queued so
// far, which it draws anyway: the make whose write reached the bound is charged its own making, not
// that, and the colourings after it are still made in the frame.
TEST_F(HeldTexelWritesTest, WhatIsGivenAtTheBoundIsNotChargedToTheMakeThatReachedIt)
{
	const std::int32_t sprites = std::int32_t(HeldTexelWrites::MAX_BYTES / 4096);
	m_writeCost = 2 * MakingBudget::NANOSECONDS_PER_FRAME / sprites;
	m_budget.beginFrame();
	for(std::int32_t n = 0; n < sprites; ++n)
		write(1, 32, 32);
	ASSERT_TRUE(m_given.empty());
	{
		MakingBudget::Making making(m_budget, MakingBudget::COLOURINGS_ON_TOP);
		m_now += 1000;
		write(1, 32, 32);
	}
	EXPECT_EQ(m_given.size(), std::size_t(sprites)) << "what was held went at the bound";
	EXPECT_TRUE(m_budget.allows(MakingBudget::COLOURINGS_ON_TOP));
}
