#pragma once

#include "render/BatchVertex.h"
#include "render/GlyphRuns.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <vector>

// A text drawn once into runs of pixels of its own, so that drawing it again copies those runs
// instead of blitting every glyph. Only the drawn pixels are kept, glyph after glyph in the order
// they are drawn, so that drawing the runs one after another blends exactly as the glyphs do, even
// where they overlap: most of a line is the gaps between and around its glyphs. The runs are no SDL
// images on purpose: SDL frees an image that has been blitted by walking a list of every image ever
// blitted to the same target, which a frame that replaces thousands of texts would pay thousands of
// times. An image is made again into the memory of one that went, so a cache that has grown makes
// its texts without asking for more.
struct TextImage
{
	std::vector<PixelRun> runs;
	// The runs' pixels, each the place of its colour in colors: a text has few colours.
	std::vector<std::uint8_t> pixels;
	// The colours in the font sheet's format, with their own alpha: the glyphs' own, which the colour
	// the text is drawn in modulates, or for a text that keeps its colours (keepsItsColours) the
	// colours it was made in.
	std::vector<std::uint32_t> colors;
	// Where the colours keep their alpha.
	std::uint8_t alphaShift = 0;

	std::size_t bytes() const
	{
		return runs.capacity() * sizeof(PixelRun) + pixels.capacity() + colors.capacity() * sizeof(std::uint32_t);
	}
};

// What an image of a text holds: its runs and pixels. Not keepable when it would have more than 256
// colours, a glyph of more, or a run too far from the pen.
struct TextImageSize
{
	std::size_t runs = 0;
	std::size_t pixels = 0;
	bool keepable = true;
};

// What the image of text[begin, end) in the font sheet, a 32-bit image with alpha, will hold, its
// glyphs found in glyphs.
TextImageSize measureTextImage(SDL_Surface* font, GlyphRuns& glyphs, const char* text, std::size_t begin,
	std::size_t end, const std::int16_t* glyphX, const std::int16_t* glyphY, const std::int16_t* glyphWidth,
	const std::int16_t* glyphHeight);

// Makes the image of text[begin, end), which measureTextImage measured, into made, in the memory
// made holds where it is enough: as Surface::drawText would draw it from the pen at (0, 0) in the
// colour base, which is white for a text that takes its colour as it is drawn. False, made holding
// nothing to draw, past 256 colours.
bool makeTextImage(SDL_Surface* font, GlyphRuns& glyphs, const char* text, std::size_t begin, std::size_t end,
	VertexColor base, const std::int16_t* glyphX, const std::int16_t* glyphY, const std::int16_t* glyphWidth,
	const std::int16_t* glyphHeight, const TextImageSize& size, TextImage& made);

// Blends the image onto the target with the pen at (x, y), inside the target's clip rectangle, its
// colours modulated by color as SDL's blit modulates a glyph's, so exactly as the glyphs themselves
// would have blended. The target must be a 32-bit image with the red, green and blue of the font
// sheet the image was made from.
void drawTextImage(const TextImage& image, SDL_Surface* target, std::int32_t x, std::int32_t y, VertexColor color);
