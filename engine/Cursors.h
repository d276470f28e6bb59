#pragma once

#include <SDL.h>
#include <cstdint>

// The five mouse cursors: 0 the system's arrow, 1 the four-way arrow of dragging, use-with and
// trade-with, 2 the vertical and 3 the horizontal resize arrow, 4 the magnifying glass of help.
enum CursorSlot : std::uint8_t
{
	CURSOR_DEFAULT = 0,
	CURSOR_MOVE = 1,
	CURSOR_RESIZE_VERTICAL = 2,
	CURSOR_RESIZE_HORIZONTAL = 3,
	CURSOR_HELP = 4,
	CURSOR_COUNT = 5
};

// The cursor the current mouse move asks for: reset to 0 before each move is dispatched, shown
// afterwards.
extern std::uint8_t g_requestedCursor;

// A 32 x 32 colour cursor from rows of text: blank transparent, '.' white, 'x' black; rows and
// columns beyond the picture are transparent. Null when SDL cannot make it.
SDL_Cursor* createColorCursor(const char* const* rows, std::int32_t rowCount, std::int32_t hotX, std::int32_t hotY);
void createCursors();
// Shows the cursor of the slot unless it is the one shown last.
void setCursor(std::uint8_t slot);
