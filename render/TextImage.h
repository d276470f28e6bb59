#pragma once

#include "render/BatchVertex.h"
#include "render/GlyphRuns.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <vector>

// A text laid out once: the places of its glyphs, in the order they are drawn, whose runs of drawn
// pixels the font sheet's GlyphRuns keep. Drawing it copies those runs instead of blitting every
// glyph, one glyph after another, so that it blends exactly as the glyphs do, even where they
// overlap. Only the drawn pixels are touched: most of a line is the gaps between and around its
// glyphs. The runs are no SDL images on purpose: SDL frees an image that has been blitted by walking
// a list of every image ever blitted to the same target, which a frame that replaces thousands of
// texts would pay thousands of times. Making an image costs laying its text out, and it is made
// again into the memory of one that went, so a cache that has grown makes its texts without asking
// for more.
struct TextImage
{
	// A glyph of the text: where it lies from the pen and the place of the colour it is drawn in
	// among colors.
	struct Glyph
	{
		std::int16_t x;
		std::int16_t y;
		std::uint8_t character;
		std::uint8_t color;
	};

	const GlyphRuns::Sheet* sheet = nullptr;
	std::vector<Glyph> glyphs;
	// What the glyphs cover from the pen.
	std::int32_t left = 0, top = 0, right = 0, bottom = 0;
	// The colours the glyphs are drawn in: for a text that keeps its colours (keepsItsColours) its
	// base and escape colours, for any other white alone, which the colour it is drawn in modulates.
	std::vector<VertexColor> colors;

	std::size_t bytes() const { return glyphs.capacity() * sizeof(Glyph) + colors.capacity() * sizeof(VertexColor); }
};

// Makes the image of text[begin, end) in the font sheet, a 32-bit image with alpha, into made, in
// the memory made holds where it is enough: as Surface::drawText would draw it from the pen at
// (0, 0) in the colour base, which is white for a text that takes its colour as it is drawn.
// pixels is how many pixels it draws. False, made holding nothing to draw, when it would have more
// than 256 colours, a glyph of more, or a glyph too far from the pen.
bool makeTextImage(GlyphRuns::Sheet& sheet, const char* text, std::size_t begin, std::size_t end, VertexColor base,
	const std::int16_t* glyphX, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight, TextImage& made,
	std::size_t& pixels);

// Blends the image onto the target with the pen at (x, y), inside the target's clip rectangle, its
// colours modulated by color as SDL's blit modulates a glyph's, so exactly as the glyphs themselves
// would have blended. The target must be a 32-bit image with the red, green and blue of the font
// sheet the image was made from.
void drawTextImage(const TextImage& image, SDL_Surface* target, std::int32_t x, std::int32_t y, VertexColor color);
