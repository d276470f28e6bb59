/*
 * Splits a window into sidebar columns, a game area and a console below it. Columns take their
 * width first, in list order. The squares are then sized to the width left and the height above
 * the console, and height they cannot use goes back to the console.
 */
#include "engine/ScreenLayout.h"

#include <algorithm>

namespace
{
const std::int32_t VIEW_COLUMNS = 15;
const std::int32_t VIEW_ROWS = 11;
// The one-pixel frame around the game view and a pixel of slate beyond it, on each side.
const std::int32_t VIEW_MARGIN = 4;
const std::int32_t MINIMUM_CONSOLE_HEIGHT = 111;
const std::int32_t MINIMUM_GAME_AREA_HEIGHT = 184;
// An extra sidebar must leave at least this much width to the game area.
const std::int32_t MINIMUM_GAME_AREA_WIDTH = 248;
}

std::int32_t allowedConsoleHeight(std::int32_t height, std::int32_t consoleHeight)
{
	// The outer min lets the game area win over the console's minimum: at height 280 a wish of 150
	// gives 96, not 111.
	return std::min(height - MINIMUM_GAME_AREA_HEIGHT, std::max(MINIMUM_CONSOLE_HEIGHT, consoleHeight));
}

ScreenLayout computeScreenLayout(std::int32_t width, std::int32_t height, std::int32_t consoleHeight,
	std::int32_t mainPanelHeight, const std::vector<std::int32_t>& sidebarIds)
{
	ScreenLayout layout;
	std::int32_t left = 0;
	std::int32_t top = 0;
	std::int32_t freeWidth = width;
	std::int32_t areaHeight = height - allowedConsoleHeight(height, consoleHeight);

	for(std::int32_t id : sidebarIds)
	{
		SidebarPlace place;
		if(id == FIXED_RIGHT_SIDEBAR_ID)
		{
			// Sidebar 2 shares this column and takes its width.
			place = {true, Rect(width - SIDEBAR_WIDTH, top, SIDEBAR_WIDTH, mainPanelHeight)};
		}
		else if(id == LOWER_RIGHT_SIDEBAR_ID)
		{
			freeWidth -= SIDEBAR_WIDTH;
			place = {true, Rect(width - SIDEBAR_WIDTH, top + mainPanelHeight, SIDEBAR_WIDTH, height - mainPanelHeight)};
		}
		else if(freeWidth - SIDEBAR_WIDTH >= MINIMUM_GAME_AREA_WIDTH)
		{
			freeWidth -= SIDEBAR_WIDTH;
			if(id < FIRST_LEFT_SIDEBAR_ID)
			{
				if(layout.lastRightSidebarId == FIXED_RIGHT_SIDEBAR_ID || layout.lastRightSidebarId < id)
					layout.lastRightSidebarId = id;
				// The place follows from the id, not from the columns placed so far: 1000 starts
				// at width - 352, 1001 at width - 528, even without 1000 in the list.
				std::int32_t x = width - (id - FIRST_EXTRA_RIGHT_SIDEBAR_ID + 2) * SIDEBAR_WIDTH;
				place = {true, Rect(x, top, SIDEBAR_WIDTH, height)};
				layout.hasRightSidebars = true;
			}
			else
			{
				left += SIDEBAR_WIDTH;
				if(layout.lastLeftSidebarId == NO_LEFT_SIDEBAR_ID || layout.lastLeftSidebarId < id)
					layout.lastLeftSidebarId = id;
				place = {true, Rect((id - FIRST_LEFT_SIDEBAR_ID) * SIDEBAR_WIDTH, top, SIDEBAR_WIDTH, height)};
				layout.hasLeftSidebars = true;
			}
		}
		// Pushed even when it does not fit, so the indexes match those of sidebarIds.
		layout.sidebars.push_back(place);
	}

	// With 848 free and an area 618 high this is min(56, 55) = 55: the view is 605 high, the area
	// shrinks to 609 and the console gains 9.
	std::int32_t tileSize = std::max(1, std::min((freeWidth - VIEW_MARGIN) / VIEW_COLUMNS,
		(areaHeight - VIEW_MARGIN) / VIEW_ROWS));
	std::int32_t viewWidth = VIEW_COLUMNS * tileSize;
	std::int32_t viewHeight = VIEW_ROWS * tileSize;
	areaHeight = std::min(areaHeight, viewHeight + VIEW_MARGIN);
	// The max matters when the size was forced up to 1 and centring would put the view left of the
	// area.
	std::int32_t viewX = std::max(left + freeWidth / 2 - viewWidth / 2, left + 2);
	std::int32_t viewY = std::max(top + areaHeight / 2 - viewHeight / 2, top + 2);

	layout.tileSize = tileSize;
	layout.gameViewScale = float(tileSize) * 0.03125f;
	layout.gameAreaRect = Rect(left, top, freeWidth, areaHeight);
	layout.gameViewRect = Rect(viewX, viewY, viewWidth, viewHeight);
	layout.consoleRect = Rect(left, areaHeight, freeWidth, height - areaHeight);
	layout.roomForSidebar = freeWidth - viewWidth - VIEW_MARGIN >= SIDEBAR_WIDTH;
	return layout;
}
