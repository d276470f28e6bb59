#pragma once

#include "render/BatchVertex.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>

// A glyph's pixels as the back ends draw them, shared by the images they keep of texts.

// A glyph's rectangle of the font sheet cut to the sheet as SDL's blit cuts it, and where it lands
// for the pen at (penX, penY).
struct GlyphCut
{
	std::int32_t sourceX, sourceY, width, height, x, y;
};

// False when nothing of the glyph is left.
inline bool cutGlyph(const SDL_Surface* font, std::int32_t penX, std::int32_t penY, std::uint8_t character,
	const std::int16_t* glyphX, const std::int16_t* glyphY, const std::int16_t* glyphWidth,
	const std::int16_t* glyphHeight, GlyphCut& cut)
{
	cut = {glyphX[character], glyphY[character], glyphWidth[character], glyphHeight[character], penX, penY};
	if(cut.sourceX < 0)
	{
		cut.width += cut.sourceX;
		cut.x -= cut.sourceX;
		cut.sourceX = 0;
	}
	if(cut.sourceY < 0)
	{
		cut.height += cut.sourceY;
		cut.y -= cut.sourceY;
		cut.sourceY = 0;
	}
	cut.width = std::min(cut.width, font->w - cut.sourceX);
	cut.height = std::min(cut.height, font->h - cut.sourceY);
	return cut.width > 0 && cut.height > 0;
}

inline const std::uint32_t* sheetRow(const SDL_Surface* image, std::int32_t row)
{
	return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(image->pixels) + row * image->pitch);
}

inline std::uint32_t channel(std::uint32_t pixel, std::uint8_t shift)
{
	return (pixel >> shift) & 0xFF;
}

// How a glyph's pixel takes the text's colour: SDL's blit cuts each channel's product down to a
// whole number, a GPU rounds it to the nearest. Either leaves a pixel as it is in white.
enum class ColorProduct
{
	Truncated,
	Rounded
};

// The glyph's pixel, in the format, in the colour; its alpha stays.
inline std::uint32_t modulate(std::uint32_t pixel, const SDL_PixelFormat& format, VertexColor color,
	ColorProduct product)
{
	const std::uint32_t half = product == ColorProduct::Rounded ? 127 : 0;
	auto times = [&](std::uint8_t shift, std::uint8_t factor) {
		return (channel(pixel, shift) * factor + half) / 255 << shift;
	};
	return (pixel & ~(format.Rmask | format.Gmask | format.Bmask)) | times(format.Rshift, color.r) |
		times(format.Gshift, color.g) | times(format.Bshift, color.b);
}

inline bool isWhite(VertexColor color)
{
	return color.r == 255 && color.g == 255 && color.b == 255;
}
