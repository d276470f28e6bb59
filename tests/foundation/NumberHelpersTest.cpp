#include "foundation/NumberHelpers.h"

#include <SDL.h>
#include <climits>
#include <gtest/gtest.h>
#include <set>

TEST(NumberHelpers, RandomIntSwapsReversedBoundsAndCoversTheRange)
{
	std::set<std::int32_t> seen;
	for(int i = 0; i < 2000; ++i)
	{
		std::int32_t value = randomInt(5, 1);
		ASSERT_GE(value, 1);
		ASSERT_LE(value, 5);
		seen.insert(value);
	}
	EXPECT_EQ(seen.size(), 5u);
	EXPECT_EQ(randomInt(3, 3), 3);
	EXPECT_EQ(randomInt(INT32_MIN, INT32_MIN), INT32_MIN);
	std::int32_t wide = randomInt(INT32_MAX, INT32_MIN);
	EXPECT_TRUE(wide >= INT32_MIN && wide <= INT32_MAX);
}

TEST(NumberHelpers, NormalizeKeyModifiersWidensPairsAndDropsLocks)
{
	const std::pair<std::uint16_t, std::uint16_t> cases[] = {
		{KMOD_NONE, 0},
		{KMOD_LSHIFT, 0x3},
		{KMOD_RSHIFT, 0x3},
		{KMOD_RCTRL, 0xC0},
		{KMOD_LALT, 0x300},
		{KMOD_RGUI, 0xC00},
		{KMOD_CAPS, 0},
		{KMOD_NUM, 0},
		{KMOD_MODE, 0},
		{KMOD_LCTRL | KMOD_RSHIFT | KMOD_NUM, 0xC3},
		{0xFFFF, 0xFC3},
	};
	for(const auto& c : cases)
		EXPECT_EQ(normalizeKeyModifiers(c.first), c.second) << std::hex << c.first;
}

TEST(NumberHelpers, FitScaledSizeSettlesWidthAndHeightByThemselves)
{
	struct Case
	{
		std::int32_t targetWidth, targetHeight, maximumWidth, maximumHeight;
		std::int32_t width, height;
	};
	const Case cases[] = {
		{1000, 700, 4096, 4096, 1440, 704},
		// The height reaches its target at factor 2 before the cap is looked at.
		{1000, 700, 900, 900, 480, 704},
		// The factor is never 1.
		{100, 100, 4096, 4096, 960, 704},
		{960, 704, 16384, 16384, 960, 704},
		{961, 705, 16384, 16384, 1440, 1056},
		// A multiple beyond the maximum is never taken, even one that reaches the target: the one
		// before it is, the largest within the maximum.
		{1000, 700, 1000, 700, 960, 352},
		{2000, 2000, 1500, 16384, 1440, 2112},
		{4200, 1000, 4096, 4096, 3840, 1056},
		// Nothing settles one of them by factor 49: both become the maxima.
		{30000, 300, 100000, 90000, 100000, 90000},
	};
	for(const Case& c : cases)
	{
		std::int32_t width = 480;
		std::int32_t height = 352;
		fitScaledSize(width, height, c.targetWidth, c.targetHeight, c.maximumWidth, c.maximumHeight);
		EXPECT_EQ(width, c.width) << c.targetWidth << 'x' << c.targetHeight << " max " << c.maximumWidth;
		EXPECT_EQ(height, c.height) << c.targetWidth << 'x' << c.targetHeight << " max " << c.maximumHeight;
	}
}
