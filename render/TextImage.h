#pragma once

#include "foundation/Rect.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <vector>

// A text drawn once into runs of pixels of its own, so that drawing it again copies those runs
// instead of blitting every glyph. Only the drawn pixels are kept: most of a line is the gaps
// between and around its glyphs. The runs are no SDL images on purpose: SDL frees an image that has
// been blitted by walking a list of every image ever blitted to the same target, which a frame that
// replaces thousands of texts would pay thousands of times.
struct TextImage
{
	// A row's stretch of drawn pixels, whose pixels follow those of the runs before it; opaque when
	// none of them lets the target show through.
	struct Run
	{
		std::uint16_t x;
		std::uint16_t y;
		std::uint16_t length;
		bool opaque;
	};

	// Where the runs' (0, 0) lies from the pen's start, and the size of the rectangle the glyphs
	// cover from there.
	std::int32_t left = 0;
	std::int32_t top = 0;
	std::int32_t width = 0;
	std::int32_t height = 0;
	// Where the colours keep their alpha.
	std::uint8_t alphaShift = 0;
	std::vector<Run> runs;
	// The runs' pixels, each the place of its colour in colors: a text has few colours, the glyphs'
	// own in the text's and the escapes' colours.
	std::vector<std::uint8_t> pixels;
	// The colours in the font sheet's format, with their own alpha.
	std::vector<std::uint32_t> colors;

	std::size_t bytes() const
	{
		return runs.capacity() * sizeof(Run) + pixels.capacity() + colors.capacity() * sizeof(std::uint32_t);
	}
};

// How a glyph's pixel takes the text's colour: SDL's blit cuts each channel's product down to a
// whole number, a GPU rounds it to the nearest.
enum class ColorProduct
{
	Truncated,
	Rounded
};

// The rectangle that the glyphs of text[begin, end) cover from the pen at (0, 0), each cut to the
// sheet as SDL's blit cuts it; 0 wide when they cover nothing. False when it would be more than
// 65535 across or down.
bool measureTextImage(const SDL_Surface* font, const char* text, std::size_t begin, std::size_t end,
	const std::int16_t* glyphX, const std::int16_t* glyphY, const std::int16_t* glyphWidth,
	const std::int16_t* glyphHeight, Rect& box);

// Draws text[begin, end) as Surface::drawText would from the font sheet at the pen (0, 0), in the
// sheet's 32-bit format with alpha, its glyphs taking the colours as product says. box is what
// measureTextImage gave for the same text and sheet: a caller measures first to decide whether the
// image is worth making. False, with nothing made, when the sheet is not of that kind or the glyphs
// have more than 256 colours. scratch is room the drawing reuses from one text to the next.
bool makeTextImage(SDL_Surface* font, const char* text, std::size_t begin, std::size_t end, std::uint8_t r,
	std::uint8_t g, std::uint8_t b, const std::int16_t* glyphX, const std::int16_t* glyphY,
	const std::int16_t* glyphWidth, const std::int16_t* glyphHeight, ColorProduct product, const Rect& box,
	std::vector<std::uint32_t>& scratch, TextImage& made);

// The image's whole rectangle, width x height pixels in rows from the top, each a colour of the
// image or 0 (transparent) where nothing is drawn.
void unpackTextImage(const TextImage& image, std::vector<std::uint32_t>& pixels);

// Blends the image onto the target with the pen at (x, y), inside the target's clip rectangle, as
// the glyphs themselves would have blended. The target must be a 32-bit image with the red, green
// and blue of the font sheet the image was made from.
void drawTextImage(const TextImage& image, SDL_Surface* target, std::int32_t x, std::int32_t y);
