/*
 * Runs computeScreenLayout on window sizes, console wishes and sidebar id lists, and compares the
 * rectangles it returns with worked pixel values. The first test follows the space left over for
 * the tiles, the second the place of each sidebar. Both pass MAIN_PANEL_HEIGHT, which splits the
 * 176-pixel column shared by sidebars 1 and 2.
 */
#include "engine/ScreenLayout.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// A tuple lets one EXPECT_EQ compare all four numbers and print them on a mismatch.
std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t> box(const Rect& rect)
{
	return {rect.x, rect.y, rect.w, rect.h};
}

// The windows of a first game's sidebar 1 (minimap, bars, inventory, buttons) and its border.
const std::int32_t MAIN_PANEL_HEIGHT = 117 + 32 + 170 + 26 + 4;
}

TEST(ScreenLayout, TheTileSizeFollowsTheRoomLeftBySidebarsAndConsole)
{
	struct Case
	{
		const char* name;
		std::int32_t width, height, console;
		std::vector<std::int32_t> sidebars;
		std::int32_t tileSize;
		Rect view, area, consoleRect;
		// True in the cases where another 176-pixel sidebar would not shrink the tiles: 1392 - 176
		// = 1216 holds 15 tiles of at most 81 pixels, below 85, so false.
		bool room;
	};
	// The view is 15 x 11 tiles. For 800 x 600, the width is 800 - 176 = 624 and the height 600 -
	// 140 = 460, giving tiles of 41. The area is then 11 * 41 + 4 = 455 high, and the console
	// takes the remaining 145.
	const Case cases[] = {
		{"800 x 600", 800, 600, 140, {1, 2}, 41, {5, 2, 615, 451}, {0, 0, 624, 455}, {0, 455, 624, 145}, false},
		{"1920 x 1080", 1920, 1080, 140, {1, 2}, 85, {235, 2, 1275, 935}, {0, 0, 1744, 939}, {0, 939, 1744, 141},
			true},
		{"an extra right sidebar", 800, 600, 140, {1, 2, 1000}, 29, {7, 2, 435, 319}, {0, 0, 448, 323},
			{0, 323, 448, 277}, false},
		{"sidebars until the game area would be narrower than 248", 800, 600, 140, {1, 2, 1000, 1001, 2000}, 17,
			{9, 2, 255, 187}, {0, 0, 272, 191}, {0, 191, 272, 409}, false},
		{"a left sidebar moves the game area", 1920, 1080, 140, {1, 2, 2000, 1000}, 85, {235, 2, 1275, 935},
			{176, 0, 1392, 939}, {176, 939, 1392, 141}, false},
		{"a console wish above the height leaves a game area of 184", 800, 600, 1000, {1, 2}, 16,
			{192, 2, 240, 176}, {0, 0, 624, 180}, {0, 180, 624, 420}, true},
		{"a console wish of 0 still leaves 111 before the spare height", 800, 600, 0, {1, 2}, 41,
			{5, 2, 615, 451}, {0, 0, 624, 455}, {0, 455, 624, 145}, false},
		{"a window far below the minimum size", 100, 100, 140, {1, 2}, 1, {2, 2, 15, 11}, {0, 0, -76, 15},
			{0, 15, -76, 85}, false},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		ScreenLayout layout = computeScreenLayout(c.width, c.height, c.console, MAIN_PANEL_HEIGHT, c.sidebars);
		EXPECT_EQ(layout.tileSize, c.tileSize);
		EXPECT_FLOAT_EQ(layout.gameViewScale, float(c.tileSize) / 32.0f);
		EXPECT_EQ(box(layout.gameViewRect), box(c.view));
		EXPECT_EQ(box(layout.gameAreaRect), box(c.area));
		EXPECT_EQ(box(layout.consoleRect), box(c.consoleRect));
		EXPECT_EQ(layout.roomForSidebar, c.room);
	}
}

TEST(ScreenLayout, SidebarsArePlacedByTheirIdsAndTheOnesThatNoLongerFitAreMarked)
{
	// After 1001 the game area is 272 wide; another sidebar would leave 96, below 248, so 2000 and
	// 1002 get empty rectangles.
	ScreenLayout layout = computeScreenLayout(800, 600, 140, MAIN_PANEL_HEIGHT, {1, 2, 1000, 1001, 2000, 1002});
	// The loop below indexes expected by sidebar, so a longer list must stop here.
	ASSERT_EQ(layout.sidebars.size(), 6u);
	const std::tuple<bool, std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>> expected[] = {
		{true, {624, 0, 176, MAIN_PANEL_HEIGHT}},
		{true, {624, MAIN_PANEL_HEIGHT, 176, 600 - MAIN_PANEL_HEIGHT}},
		{true, {448, 0, 176, 600}},
		{true, {272, 0, 176, 600}},
		{false, {0, 0, 0, 0}},
		{false, {0, 0, 0, 0}},
	};
	for(size_t i = 0; i < layout.sidebars.size(); ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(layout.sidebars[i].fits, std::get<0>(expected[i]));
		EXPECT_EQ(box(layout.sidebars[i].rect), std::get<1>(expected[i]));
	}
	// Sidebars that do not fit are not counted: 1002 and 2000 leave no trace here.
	EXPECT_EQ(layout.lastRightSidebarId, 1001);
	EXPECT_EQ(layout.lastLeftSidebarId, -1);
	EXPECT_TRUE(layout.hasRightSidebars);
	EXPECT_FALSE(layout.hasLeftSidebars);

	// The highest id wins, whatever the list order; left sidebars count from the left edge.
	layout = computeScreenLayout(1920, 1080, 140, MAIN_PANEL_HEIGHT, {1, 2, 2001, 2000});
	EXPECT_EQ(layout.lastLeftSidebarId, 2001);
	// Without extra right sidebars the last right id falls back to 1, not -1.
	EXPECT_EQ(layout.lastRightSidebarId, 1);
	EXPECT_TRUE(layout.hasLeftSidebars);
	EXPECT_FALSE(layout.hasRightSidebars);
	EXPECT_EQ(box(layout.sidebars[2].rect), std::make_tuple(176, 0, 176, 1080));
	EXPECT_EQ(box(layout.sidebars[3].rect), std::make_tuple(0, 0, 176, 1080));
	EXPECT_EQ(layout.gameAreaRect.x, 352);
}
