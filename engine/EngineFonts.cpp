#include "engine/Engine.h"

#include "engine/Globals.h"
#include "engine/ProgramEnd.h"
#include "foundation/MessageBox.h"
#include "foundation/TextHelpers.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Per font: its picture, the pixels added after every character (font 1 draws its outlined
// glyphs overlapping by one), the pixels added once to a measured width, and the width of the
// space and of the no-break space, whose cells hold no opaque pixel to measure.
struct FontMetricsRow
{
	std::uint16_t picture;
	std::int16_t spacing;
	std::int16_t widthMargin;
	std::int16_t spaceWidth;
};
const FontMetricsRow FONT_METRICS[FONT_COUNT] = {
	{2, 1, 0, 2},
	{4, -1, 1, 4},
	{5, 0, 0, 2},
};
const std::uint8_t FIRST_GLYPH = 32;
const std::uint8_t SPACE = 32;
const std::uint8_t NO_BREAK_SPACE = 160;
const std::uint8_t OPAQUE = 255;
// A colour escape is the escape byte and three colour bytes.
const size_t COLOR_ESCAPE_LENGTH = 4;

// The range [begin, end) of text[start, start + length) cut to the text.
void clampRange(const std::string& text, size_t start, size_t length, size_t& begin, size_t& end)
{
	begin = std::min(start, text.size());
	end = begin + std::min(length, text.size() - begin);
}

// Calls visit(i, advance) for every byte i from begin up to end that draws a glyph, in order, with the
// glyph's width plus the font's spacing. Stops at a line break and at a colour escape cut short by
// the end.
template<typename Visit>
void forEachGlyph(const std::int16_t* glyphX, const std::int16_t* glyphWidth, const std::string& text, size_t begin,
	size_t end, Visit visit)
{
	for(size_t i = begin; i < end; ++i)
	{
		std::uint8_t character = std::uint8_t(text[i]);
		if(character == '\n' || character == '\r')
			return;
		if(character == std::uint8_t(COLOR_ESCAPE))
		{
			if(end - i <= COLOR_ESCAPE_LENGTH)
				return;
			i += COLOR_ESCAPE_LENGTH - 1;
			continue;
		}
		if(character == std::uint8_t(COLOR_RESET) || character == 0)
			continue;
		visit(i, std::int64_t(glyphX[0]) + glyphWidth[character]);
	}
}

// Control characters have no glyph, so font 1's negative spacing could take a sum below 0.
std::uint32_t clampedWidth(std::int64_t width)
{
	return std::uint32_t(std::max<std::int64_t>(width, 0));
}
}

void Engine::buildFont(std::uint8_t font, std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t columns,
	std::int32_t rows, std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t lineHeight)
{
	if(font >= FONT_COUNT)
		return;
	const FontMetricsRow& metrics = FONT_METRICS[font];
	std::uint32_t width = 0;
	std::uint32_t height = 0;
	std::uint8_t* pixels = loadPicture(metrics.picture, true, width, height);
	if(!pixels || std::int64_t(width) != pictureWidth || std::int64_t(height) != pictureHeight)
	{
		SDL_free(pixels);
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "Cannot read file '%s'.\n\nPlease re-install the program.",
			g_pictureFile.c_str());
		showErrorMessageBox(true, g_formatBuffer);
		endProgramNow(-1);
	}

	m_fontPictures[font] = metrics.picture;
	for(std::uint8_t character = 1; character < FIRST_GLYPH; ++character)
	{
		m_glyphX[font][character] = 0;
		m_glyphY[font][character] = 0;
		m_glyphWidth[font][character] = 0;
		m_glyphHeight[font][character] = 0;
	}
	for(std::int32_t row = 0; row < rows; ++row)
	{
		for(std::int32_t column = 0; column < columns; ++column)
		{
			std::int32_t character = FIRST_GLYPH + row * columns + column;
			if(character > 255)
				break;
			std::int32_t cellX = column * cellWidth;
			std::int32_t cellY = row * cellHeight;
			// The glyph reaches from its cell's corner to its farthest fully opaque pixel; the scan
			// keeps to the picture whatever the caller's grid says.
			std::int32_t right = 0;
			std::int32_t bottom = 0;
			std::int32_t scanWidth = std::min(cellWidth, std::int32_t(width) - cellX);
			std::int32_t scanHeight = std::min(cellHeight, std::int32_t(height) - cellY);
			for(std::int32_t dy = 0; dy < scanHeight; ++dy)
			{
				const std::uint8_t* line = pixels + (size_t(cellY + dy) * width + size_t(cellX)) * 4;
				for(std::int32_t dx = 0; dx < scanWidth; ++dx)
				{
					if(line[size_t(dx) * 4 + 3] != OPAQUE)
						continue;
					right = std::max(right, dx);
					bottom = std::max(bottom, dy);
				}
			}
			m_glyphX[font][character] = std::int16_t(cellX);
			m_glyphY[font][character] = std::int16_t(cellY);
			m_glyphWidth[font][character] = std::int16_t(right + 1);
			m_glyphHeight[font][character] = std::int16_t(bottom + 1);
		}
	}
	SDL_free(pixels);

	m_glyphX[font][0] = metrics.spacing;
	m_glyphY[font][0] = metrics.widthMargin;
	m_glyphWidth[font][0] = std::int16_t(cellWidth);
	m_glyphHeight[font][0] = std::int16_t(lineHeight);
	m_glyphWidth[font][SPACE] = metrics.spaceWidth;
	m_glyphWidth[font][NO_BREAK_SPACE] = metrics.spaceWidth;
}

std::uint32_t Engine::getGlyphAdvance(std::uint8_t font, std::uint8_t character) const
{
	// Entry 0 holds the font's metrics, not a glyph.
	if(font >= FONT_COUNT || character == 0)
		return 0;
	std::int32_t advance = std::int32_t(m_glyphWidth[font][character]) + m_glyphX[font][0];
	return std::uint32_t(std::max(advance, 0));
}

std::uint32_t Engine::getFontTrailingWidth(std::uint8_t font) const
{
	if(font >= FONT_COUNT)
		return 0;
	return std::uint32_t(std::max<std::int32_t>(m_glyphY[font][0], 0));
}

std::uint32_t Engine::getTextWidth(std::uint8_t font, const std::string& text) const
{
	return getSubstringWidth(font, text, 0, text.size());
}

std::uint32_t Engine::getSubstringWidth(std::uint8_t font, const std::string& text, size_t start, size_t length) const
{
	if(font >= FONT_COUNT)
		return 0;
	size_t begin = 0, end = 0;
	clampRange(text, start, length, begin, end);
	std::int64_t width = m_glyphY[font][0];
	forEachGlyph(m_glyphX[font], m_glyphWidth[font], text, begin, end,
		[&width](size_t, std::int64_t advance) { width += advance; });
	return clampedWidth(width);
}

size_t Engine::getLongestPrefixWithin(std::uint8_t font, const std::string& text, size_t maxLength,
	std::uint32_t width) const
{
	const size_t end = std::min(maxLength, text.size());
	if(font >= FONT_COUNT)
		return end;
	// A prefix is as wide as the glyphs before its end, so one walk measures every prefix: before
	// the glyph at i is added, the sum is the width of each prefix ending after the glyph before it
	// and up to i.
	std::int64_t sum = m_glyphY[font][0];
	size_t longest = 0;
	forEachGlyph(m_glyphX[font], m_glyphWidth[font], text, 0, end, [&](size_t i, std::int64_t advance) {
		if(i > 0 && clampedWidth(sum) <= width)
			longest = i;
		sum += advance;
	});
	return end > 0 && clampedWidth(sum) <= width ? end : longest;
}

std::vector<std::uint32_t> Engine::getPrefixWidths(std::uint8_t font, const std::string& text, size_t start,
	size_t length) const
{
	if(font >= FONT_COUNT)
		return std::vector<std::uint32_t>(length + 1, 0);
	size_t begin = 0, end = 0;
	clampRange(text, start, length, begin, end);
	std::vector<std::uint32_t> widths;
	widths.reserve(length + 1);
	// As in the fit above, a glyph counts for every prefix that ends after it; a prefix that ends
	// inside an escape or past a line break is as wide as the text before them.
	std::int64_t sum = m_glyphY[font][0];
	forEachGlyph(m_glyphX[font], m_glyphWidth[font], text, begin, end, [&](size_t i, std::int64_t advance) {
		widths.resize(i - begin + 1, clampedWidth(sum));
		sum += advance;
	});
	widths.resize(length + 1, clampedWidth(sum));
	return widths;
}

void Engine::drawTextRange(std::uint8_t font, std::int32_t x, std::int32_t y, const std::string& text, size_t begin,
	size_t end, std::uint8_t red, std::uint8_t green, std::uint8_t blue, bool kept)
{
	auto draw = kept ? &Surface::drawKeptText : &Surface::drawText;
	((*m_surface).*draw)(m_fontPictures[font], x, y, text.c_str(), begin, end, red, green, blue, m_glyphX[font],
		m_glyphY[font], m_glyphWidth[font], m_glyphHeight[font]);
}

void Engine::drawText(std::uint8_t font, std::int32_t x, std::int32_t y, const std::string& text, std::uint8_t red,
	std::uint8_t green, std::uint8_t blue, std::uint8_t alignment)
{
	if(!m_surface || font >= FONT_COUNT)
		return;
	if(alignment != 1 && alignment != 2)
	{
		// The surface breaks the lines itself.
		drawTextRange(font, x, y, text, 0, text.size(), red, green, blue);
		return;
	}
	size_t lineStart = 0;
	while(lineStart < text.size())
	{
		size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
		std::int32_t width = std::int32_t(getSubstringWidth(font, text, lineStart, lineEnd - lineStart));
		std::int32_t lineX = alignment == 1 ? x - width : x - width / 2;
		drawTextRange(font, lineX, y, text, lineStart, lineEnd, red, green, blue);
		y += m_glyphHeight[font][0];
		lineStart = lineEnd + 1;
	}
}

void Engine::drawSubstring(std::uint8_t font, std::int32_t x, std::int32_t y, const std::string& text,
	std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alignment, size_t start, size_t length)
{
	if(!m_surface || font >= FONT_COUNT)
		return;
	size_t begin = 0, end = 0;
	clampRange(text, start, length, begin, end);
	if(alignment == 1 || alignment == 2)
		drawText(font, x, y, text.substr(begin, end - begin), red, green, blue, alignment);
	else
		drawTextRange(font, x, y, text, begin, end, red, green, blue);
}

void Engine::drawKeptText(std::uint8_t font, std::int32_t x, std::int32_t y, const std::string& text,
	std::uint8_t red, std::uint8_t green, std::uint8_t blue, size_t start, size_t length)
{
	if(!m_surface || font >= FONT_COUNT)
		return;
	size_t begin = 0, end = 0;
	clampRange(text, start, length, begin, end);
	drawTextRange(font, x, y, text, begin, end, red, green, blue, true);
}
