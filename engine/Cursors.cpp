/*
 * Makes the mouse cursors and switches between them. createCursors fills a table with one cursor
 * per slot, drawn from the text pictures below or taken from the system, and then shows the
 * default one; setCursor picks from that table by slot. It has to run after SDL's video is up and
 * before setCursor can have an effect.
 */
#include "engine/Cursors.h"

#include <cstring>

std::uint8_t g_requestedCursor = CURSOR_DEFAULT;

namespace
{
SDL_Cursor* g_cursors[CURSOR_COUNT] = {};
// The cursor last handed to SDL. Until createCursors runs, this and the whole table are null, so
// setCursor finds them equal and does nothing.
SDL_Cursor* g_shownCursor = nullptr;

// Width and height of each drawn cursor; whatever a picture has beyond 32 rows or columns is cut
// off.
const std::int32_t CURSOR_SIZE = 32;

const char* const MOVE_PICTURE[] = {
	"     xxxxxxxxx",
	"     x.......x",
	"      x.....x",
	"       x...x",
	"        x.x",
	"xx       x       xx",
	"x.x             x.x",
	"x..x           x..x",
	"x...x         x...x",
	"x....x       x....x",
	"x...x         x...x",
	"x..x           x..x",
	"x.x             x.x",
	"xx       x       xx",
	"        x.x",
	"       x...x",
	"      x.....x",
	"     x.......x",
	"     xxxxxxxxx",
};

const char* const RESIZE_VERTICAL_PICTURE[] = {
	"    x",
	"   x.x",
	"  x...x",
	" x.....x",
	"x.......x",
	"xxxx.xxxx",
	"   x.x",
	"   x.x",
	"   x.x",
	"   x.x",
	"   x.x",
	"   x.x",
	"   x.x",
	"   x.x",
	"xxxx.xxxx",
	"x.......x",
	" x.....x",
	"  x...x",
	"   x.x",
	"    x",
};

const char* const RESIZE_HORIZONTAL_PICTURE[] = {
	"    xx        xx",
	"   x.x        x.x",
	"  x..x        x..x",
	" x...xxxxxxxxxx...x",
	"x..................x",
	" x...xxxxxxxxxx...x",
	"  x..x        x..x",
	"   x.x        x.x",
	"    xx        xx",
};

const char* const HELP_PICTURE[] = {
	"   xxxxxx",
	"  x......x",
	" x..xxxx..x",
	"x..x    x..x",
	"x.x      x.x",
	"x.x      x.x",
	"x.x      x.x",
	"x.x      x.x",
	"x..x    x..x",
	" x..xxxx...x",
	"  x.........x",
	"   xxxxxxx...x",
	"          x...x",
	"           x...x",
	"            x...x",
	"             x.x",
	"              x",
};

struct CursorPicture
{
	const char* const* m_rows;
	std::int32_t m_rowCount;
	// The hot spot, in columns and rows from the picture's top left corner: 9, 9 is the middle of
	// the 19 by 19 move picture.
	std::int32_t m_hotX;
	std::int32_t m_hotY;
	SDL_SystemCursor m_systemCursor;
};

// Takes the array by reference so that its length follows the picture when rows are added; a plain
// pointer would not compile.
template<size_t N>
constexpr std::int32_t rowCount(const char* const (&)[N])
{
	return std::int32_t(N);
}

// Slots 1 to 4, with the system cursor that stands in where colour cursors are not available.
const CursorPicture CURSOR_PICTURES[CURSOR_COUNT - 1] = {
	{MOVE_PICTURE, rowCount(MOVE_PICTURE), 9, 9, SDL_SYSTEM_CURSOR_SIZEALL},
	{RESIZE_VERTICAL_PICTURE, rowCount(RESIZE_VERTICAL_PICTURE), 4, 9, SDL_SYSTEM_CURSOR_SIZENS},
	{RESIZE_HORIZONTAL_PICTURE, rowCount(RESIZE_HORIZONTAL_PICTURE), 9, 4, SDL_SYSTEM_CURSOR_SIZEWE},
	{HELP_PICTURE, rowCount(HELP_PICTURE), 6, 6, SDL_SYSTEM_CURSOR_HAND},
};

// The values are alpha, red, green, blue from the top byte down and must agree with the masks in
// createColorCursor. A character other than '.' and 'x' is fully transparent.
std::uint32_t cursorPixel(char c)
{
	switch(c)
	{
		case '.':
			return 0xFFFFFFFFu;
		case 'x':
			return 0xFF000000u;
		default:
			return 0;
	}
}
}

SDL_Cursor* createColorCursor(const char* const* rows, std::int32_t rowCount, std::int32_t hotX, std::int32_t hotY)
{
	SDL_Surface* surface = SDL_CreateRGBSurface(0, CURSOR_SIZE, CURSOR_SIZE, 32, 0x00FF0000u, 0x0000FF00u,
		0x000000FFu, 0xFF000000u);
	if(!surface)
		return nullptr;
	for(std::int32_t row = 0; row < CURSOR_SIZE; ++row)
	{
		// Rows are stepped by the pitch in bytes, which may exceed the width of the pixels.
		auto* pixels = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + row * surface->pitch);
		// Picture rows may differ in length and end early; the rest of the square is filled with
		// transparent pixels.
		size_t length = row < rowCount ? std::strlen(rows[row]) : 0;
		for(std::int32_t column = 0; column < CURSOR_SIZE; ++column)
			pixels[column] = size_t(column) < length ? cursorPixel(rows[row][column]) : 0;
	}
	// The cursor does not need the surface once it is made. Null, when SDL fails, goes on to the
	// caller.
	SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
	SDL_FreeSurface(surface);
	return cursor;
}

void createCursors()
{
	g_cursors[CURSOR_DEFAULT] = SDL_GetDefaultCursor();
	const char* driver = SDL_GetCurrentVideoDriver();
	bool systemCursors = driver && SDL_strcasecmp(driver, "winrt") == 0;
	for(std::int32_t slot = 1; slot < CURSOR_COUNT; ++slot)
	{
		// The picture table leaves out the default slot, so it lies one behind the cursor table.
		const CursorPicture& picture = CURSOR_PICTURES[slot - 1];
		g_cursors[slot] = systemCursors ? SDL_CreateSystemCursor(picture.m_systemCursor) :
			createColorCursor(picture.m_rows, picture.m_rowCount, picture.m_hotX, picture.m_hotY);
	}
	setCursor(CURSOR_DEFAULT);
}

void setCursor(std::uint8_t slot)
{
	// Asking again for the cursor already shown costs no SDL call, and a slot out of range leaves
	// it as it is.
	if(slot >= CURSOR_COUNT || g_cursors[slot] == g_shownCursor)
		return;
	SDL_SetCursor(g_cursors[slot]);
	g_shownCursor = g_cursors[slot];
}
