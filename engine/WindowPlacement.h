#pragma once

#include "foundation/Rect.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

// Where the window goes on the displays the system has now.
//
// A window's place is kept as its settings keep it and as SDL_CreateWindow takes it: x and y where
// its outer top-left corner goes (the corner of the window manager's frame, which places the frame
// there), w and h its client size. SDL reports the client area's position; the frame's extents
// turn one into the other, so that the place saved at the end is the place asked for at the start.

// What a window manager's frame adds on each side of the client area (nothing without one).
struct FrameExtents
{
	std::int32_t left = 0;
	std::int32_t top = 0;
	std::int32_t right = 0;
	std::int32_t bottom = 0;

	bool operator==(const FrameExtents& other) const
	{
		return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
	}
	bool operator!=(const FrameExtents& other) const { return !(*this == other); }
};

// No frame a window manager gives: a window not yet seen framed.
const FrameExtents UNPLACED = {-1, -1, -1, -1};

// The window grown to the minimum client size, then moved, and shrunk only where it must, so that
// it lies whole, frame and all, within the usable area it overlaps most: a window that lies whole
// within one stays where it is; one that overlaps none is centred on the first. Where the minimum
// and the frame are larger than the area, the window starts at the area's left or top edge and
// keeps the minimum. Without any area the window is only grown.
Rect fitWindowIntoDisplays(const Rect& window, const FrameExtents& frame, std::int32_t minimumWidth,
	std::int32_t minimumHeight, const std::vector<Rect>& usableAreas);

// The usable areas of the displays (without the desktop's panels), the first display first.
std::vector<Rect> usableDisplayAreas();

// The frame around the window as the window manager has told it so far.
FrameExtents windowFrameExtents(SDL_Window* window);
