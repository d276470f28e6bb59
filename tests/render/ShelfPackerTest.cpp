#include "render/ShelfPacker.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{
bool overlap(const Rect& a, const Rect& b)
{
	return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}

// Texts come into view and leave it in any order for as long as the client runs: whatever was
// handed out and given back, no two rectangles in use share a texel, all lie inside the page, and
// once everything is given back the whole page is free again.
TEST(ShelfPacker, HandsOutRectanglesThatNeverOverlapAndTakesThemAllBack)
{
	const std::int32_t side = 512;
	ShelfPacker page(side, side);
	std::mt19937 random(7);
	std::vector<Rect> inUse;
	std::int32_t refused = 0;
	for(std::int32_t step = 0; step < 20000; ++step)
	{
		if(!inUse.empty() && random() % 5 < 2)
		{
			const std::size_t which = random() % inUse.size();
			page.give(inUse[which]);
			inUse[which] = inUse.back();
			inUse.pop_back();
			continue;
		}
		// Lines of the three fonts, now and then a few lines at once or a very wide one.
		const std::int32_t height = random() % 10 == 0 ? 8 + std::int32_t(random() % 60) : 6 + std::int32_t(random() % 11);
		const std::int32_t width = random() % 20 == 0 ? side - std::int32_t(random() % 8) : 1 + std::int32_t(random() % 300);
		Rect taken;
		if(!page.take(width, height, taken))
		{
			++refused;
			continue;
		}
		ASSERT_EQ(taken.w, width);
		ASSERT_EQ(taken.h, height);
		ASSERT_TRUE(taken.x >= 0 && taken.y >= 0 && taken.x + taken.w <= side && taken.y + taken.h <= side);
		for(const Rect& other : inUse)
			ASSERT_FALSE(overlap(taken, other)) << "step " << step;
		inUse.push_back(taken);
	}
	// The page was full now and then, and its room came back.
	EXPECT_GT(refused, 0);
	for(const Rect& rectangle : inUse)
		page.give(rectangle);
	EXPECT_TRUE(page.empty());
	Rect whole;
	EXPECT_TRUE(page.take(side, side, whole));
}

TEST(ShelfPacker, JoinsWhatIsGivenBackWithTheRoomBesideIt)
{
	// Four rectangles side by side fill a shelf; the two in the middle given back make room for
	// one as wide as both.
	ShelfPacker page(100, 16);
	Rect quarters[4];
	for(Rect& quarter : quarters)
		ASSERT_TRUE(page.take(25, 16, quarter));
	Rect more;
	EXPECT_FALSE(page.take(1, 1, more));
	page.give(quarters[2]);
	page.give(quarters[1]);
	Rect middle;
	ASSERT_TRUE(page.take(50, 16, middle));
	EXPECT_EQ(middle, Rect(25, 0, 50, 16));

	// Shelves left empty join the empty room below them: three lines' shelves make room for a
	// rectangle as tall as all three once they are given back, in any order.
	ShelfPacker tall(64, 48);
	Rect lines[3];
	for(Rect& line : lines)
		ASSERT_TRUE(tall.take(64, 16, line));
	EXPECT_FALSE(tall.take(64, 17, more));
	tall.give(lines[0]);
	tall.give(lines[2]);
	EXPECT_FALSE(tall.take(64, 17, more));
	tall.give(lines[1]);
	Rect block;
	ASSERT_TRUE(tall.take(64, 48, block));
	EXPECT_EQ(block, Rect(0, 0, 64, 48));
}

TEST(ShelfPacker, RefusesWhatCannotFit)
{
	ShelfPacker page(64, 32);
	Rect taken;
	const struct
	{
		std::int32_t width, height;
	} refused[] = {{65, 1}, {1, 33}, {0, 5}, {5, 0}, {-1, 5}};
	for(const auto& size : refused)
		EXPECT_FALSE(page.take(size.width, size.height, taken)) << size.width << " x " << size.height;
	EXPECT_TRUE(page.empty());
}
