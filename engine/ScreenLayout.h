#pragma once

#include "foundation/Rect.h"

#include <cstdint>
#include <vector>

// Where the sidebars, the game view and the chat console go for one window size. Pure arithmetic:
// the engine applies the result to its sidebars (and deletes the ones that no longer fit).
//
// Sidebar 1 sits on top of sidebar 2 in the rightmost column, 1000 and up are further right
// columns counted leftwards, 2000 and up left columns counted from the left edge; every column is
// SIDEBAR_WIDTH wide. The game view is 15 x 11 squares of a whole number of pixels each.
const std::int32_t SIDEBAR_WIDTH = 176;
const std::int32_t NO_LEFT_SIDEBAR_ID = -1;
const std::int32_t FIXED_RIGHT_SIDEBAR_ID = 1;
const std::int32_t LOWER_RIGHT_SIDEBAR_ID = 2;
const std::int32_t FIRST_EXTRA_RIGHT_SIDEBAR_ID = 1000;
const std::int32_t FIRST_LEFT_SIDEBAR_ID = 2000;

// One sidebar's place, in the order of the engine's list.
struct SidebarPlace
{
	bool fits = false;
	Rect rect;
};

struct ScreenLayout
{
	Rect gameAreaRect;
	Rect gameViewRect;
	Rect consoleRect;
	std::int32_t tileSize = 1;
	float gameViewScale = 0.03125f;
	std::int32_t lastLeftSidebarId = NO_LEFT_SIDEBAR_ID;
	std::int32_t lastRightSidebarId = FIXED_RIGHT_SIDEBAR_ID;
	bool hasLeftSidebars = false;
	bool hasRightSidebars = false;
	// One more column would fit without shrinking the game view.
	bool roomForSidebar = false;
	std::vector<SidebarPlace> sidebars;
};

// The console height the layout gives a wish before the tile size leaves it spare height: at least
// 111 pixels, and no more than leaves a game area of 184.
std::int32_t allowedConsoleHeight(std::int32_t height, std::int32_t consoleHeight);

// consoleHeight is the wished console height, mainPanelHeight the height the windows of sidebar 1
// take. The console gets the wish, within its limits, and the height the game view leaves spare:
// the wish itself stays as the player chose it, so a window that shrinks and grows back gives back
// the same layout. The tile size is never below 1, so even a window far below the minimum size gets
// non-empty rectangles.
ScreenLayout computeScreenLayout(std::int32_t width, std::int32_t height, std::int32_t consoleHeight,
	std::int32_t mainPanelHeight, const std::vector<std::int32_t>& sidebarIds);
