#include "FontSheets.h"

#include <algorithm>

const char* const FONT_FOLDER = "/usr/share/fonts/X11/misc/";

namespace
{
enum class Edge
{
	None,
	Outline,
	Shadow
};

struct FontSheetStyle
{
	const char* sourceFile;
	int sheetWidth, sheetHeight;
	int cellWidth, cellHeight;
	Edge edge;
};

const FontSheetStyle FONT_STYLES[3] = {
	{"6x13-ISO8859-1.pcf.gz", 256, 128, 8, 16, Edge::None},
	{"6x13-ISO8859-1.pcf.gz", 512, 128, 16, 16, Edge::Outline},
	{"5x7-ISO8859-1.pcf.gz", 256, 64, 8, 8, Edge::Shadow},
};

const Rgba GLYPH_COLOR = {255, 255, 255, 255};
const Rgba OUTLINE_COLOR = {16, 16, 16, 255};
const Rgba SHADOW_COLOR = {24, 24, 24, 255};

const int FIRST_CHARACTER = 32;
const int COLUMNS = 32;

// The first column of a glyph that has ink, or its width when it has none.
int firstInkColumn(const FontGlyph& glyph)
{
	for(int column = 0; column < glyph.width(); ++column)
		for(int row = 0; row < glyph.height(); ++row)
			if(glyph.inkAt(column, row))
				return column;
	return glyph.width();
}

// The first row of a glyph that has ink, or its height when it has none.
int firstInkRow(const FontGlyph& glyph)
{
	for(int row = 0; row < glyph.height(); ++row)
		for(int column = 0; column < glyph.width(); ++column)
			if(glyph.inkAt(column, row))
				return row;
	return glyph.height();
}

int lastInkColumn(const FontGlyph& glyph)
{
	for(int column = glyph.width() - 1; column >= 0; --column)
		for(int row = 0; row < glyph.height(); ++row)
			if(glyph.inkAt(column, row))
				return column;
	return -1;
}
}

bool loadSystemFont(const char* fileName, BitmapFont& font, std::string& error)
{
	if(loadPcfFont(std::string(FONT_FOLDER) + fileName, font, error))
		return true;
	error += " (the fonts come from the package xfonts-base)";
	return false;
}

bool makeFontSheet(int font, Canvas& sheet, std::string& error)
{
	const FontSheetStyle& style = FONT_STYLES[font];
	BitmapFont source;
	if(!loadSystemFont(style.sourceFile, source, error))
		return false;

	// The extra pixels the edge adds before and after the ink, across and down.
	const int before = style.edge == Edge::Outline ? 1 : 0;
	const int after = style.edge == Edge::None ? 0 : 1;
	// The tallest ink, not the font's box, touches the cell's top: the client draws a line from the
	// cells' top rows, and a side-bar window's title 2 pixels below the window's top must end above
	// the dark last row of its title band.
	int ascent = 0, descent = 0;
	for(int character = FIRST_CHARACTER; character < 256; ++character)
		if(source.glyphs[character].present)
		{
			const FontGlyph& glyph = source.glyphs[character];
			ascent = std::max(ascent, glyph.ascent - firstInkRow(glyph));
			descent = std::max(descent, glyph.descent);
		}
	const int baseline = before + ascent;
	if(baseline + descent + after > style.cellHeight)
	{
		error = std::string("the glyphs of ") + style.sourceFile + " are too tall for the font's cells";
		return false;
	}

	sheet = Canvas(style.sheetWidth, style.sheetHeight);
	for(int character = FIRST_CHARACTER; character < 256; ++character)
	{
		const FontGlyph& glyph = source.glyphs[character];
		if(!glyph.present)
			continue;
		int shift = firstInkColumn(glyph);
		if(lastInkColumn(glyph) - shift + 1 + before + after > style.cellWidth)
		{
			error = std::string("the glyphs of ") + style.sourceFile + " are too wide for the font's cells";
			return false;
		}
		int cellX = (character - FIRST_CHARACTER) % COLUMNS * style.cellWidth;
		int cellY = (character - FIRST_CHARACTER) / COLUMNS * style.cellHeight;
		int originX = cellX + before - shift;
		int originY = cellY + baseline - glyph.ascent;
		auto inkAt = [&](int column, int row)
		{
			return column >= 0 && row >= 0 && column < glyph.width() && row < glyph.height() && glyph.inkAt(column, row);
		};
		for(int row = -1; row <= glyph.height(); ++row)
			for(int column = -1; column <= glyph.width(); ++column)
			{
				bool edge = false;
				if(style.edge == Edge::Outline)
					for(int dy = -1; dy <= 1; ++dy)
						for(int dx = -1; dx <= 1; ++dx)
							edge = edge || inkAt(column + dx, row + dy);
				else if(style.edge == Edge::Shadow)
					edge = inkAt(column - 1, row - 1);
				if(inkAt(column, row))
					sheet.set(originX + column, originY + row, GLYPH_COLOR);
				else if(edge)
					sheet.set(originX + column, originY + row, style.edge == Edge::Outline ? OUTLINE_COLOR : SHADOW_COLOR);
			}
	}
	return true;
}
