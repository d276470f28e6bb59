#pragma once

#include "foundation/Rect.h"
#include "render/BatchVertex.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <vector>

// A text drawn into a rectangle of texels of its own, as the GPU back ends keep it in a page of
// theirs: a region of a texture is written whole.

// The rectangle that the glyphs of text[begin, end) cover from the pen at (0, 0), each cut to the
// sheet as SDL's blit cuts it; 0 wide when they cover nothing. False when it would be more than
// 65535 across or down.
bool measureTextTexels(const SDL_Surface* font, const char* text, std::size_t begin, std::size_t end,
	const std::int16_t* glyphX, const std::int16_t* glyphY, const std::int16_t* glyphWidth,
	const std::int16_t* glyphHeight, Rect& box);

// Draws text[begin, end) as Surface::drawText would from the font sheet, a 32-bit image with alpha,
// with the pen at (0, 0) and the base colour base, which is white for a text that takes its colour
// from the quad it is drawn with: box.w x box.h texels in rows from the top, box being what
// measureTextTexels gave, in the sheet's format, where glyphs overlap the later over the earlier.
// texels keeps its memory from one text to the next.
void drawTextTexels(const SDL_Surface* font, const char* text, std::size_t begin, std::size_t end, VertexColor base,
	const std::int16_t* glyphX, const std::int16_t* glyphY, const std::int16_t* glyphWidth,
	const std::int16_t* glyphHeight, const Rect& box, std::vector<std::uint32_t>& texels);
