#pragma once

#include <string>
#include <vector>

// One glyph of a bitmap font: its ink box relative to the pen position on the baseline (columns
// left to right - 1, rows from `ascent` above the baseline to `descent` below it) and one byte per
// pixel of that box, row by row, 1 where the glyph has ink.
struct FontGlyph
{
	bool present = false;
	int left = 0;
	int right = 0;
	int ascent = 0;
	int descent = 0;
	std::vector<unsigned char> ink;

	int width() const { return right - left; }
	int height() const { return ascent + descent; }
	bool inkAt(int column, int row) const { return ink[static_cast<size_t>(row) * width() + column] != 0; }
};

// The glyphs of character codes 0 to 255 of a font.
struct BitmapFont
{
	FontGlyph glyphs[256];
};

// Reads a gzip-compressed X11 portable compiled font (".pcf.gz"). False, with a reason in
// `error`, when the file is missing or is not such a font.
bool loadPcfFont(const std::string& path, BitmapFont& font, std::string& error);
