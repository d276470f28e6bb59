#pragma once

#include "Canvas.h"
#include "PcfFont.h"

#include <string>

// Where the X11 bitmap fonts of Debian's xfonts-base package live; the demo fonts and the title of
// the background are drawn from them.
extern const char* const FONT_FOLDER;

// Reads one of those fonts by its file name. False, with a reason in `error`, when it cannot be
// read; the reason names the package that provides it.
bool loadSystemFont(const char* fileName, BitmapFont& font, std::string& error);

// Draws the sheet of the client's bitmap font 0, 1 or 2: the characters 32 to 255 in a grid of 32
// columns and 7 rows of cells, each glyph starting at its cell's top-left corner so that the
// client measures its width from the opaque pixels. Font 0 is plain, font 1 has a dark outline
// for text over the game view, font 2 a dark shadow for button captions. False, with a reason in
// `error`, when the source font cannot be read or does not fit the cells.
bool makeFontSheet(int font, Canvas& sheet, std::string& error);
