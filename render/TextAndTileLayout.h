#pragma once

#include "render/BatchVertex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The layout arithmetic of texts and tiled pictures that the back ends share.

// Walks the characters text[begin, end) of a picture font: 0 has no glyph and takes no room (entry
// 0 of the tables holds the font's metrics), 10 starts a new line, 13 returns to
// the line's start, 14 r g b sets the colour until 15 restores baseColor, 32 advances by the
// space's width. Every other character is handed to drawGlyph(penX, penY, character, color).
// glyphX[0] is the font's spacing and glyphHeight[0] its line height.
template<class DrawGlyph>
void layoutText(const char* text, std::size_t begin, std::size_t end, std::int32_t x, std::int32_t y,
	VertexColor baseColor, const std::int16_t* glyphX, const std::int16_t* glyphWidth,
	const std::int16_t* glyphHeight, DrawGlyph drawGlyph)
{
	VertexColor color = baseColor;
	const std::int32_t spacing = glyphX[0];
	std::int32_t penX = x;
	std::int32_t penY = y;
	for(std::size_t position = begin; position < end; ++position)
	{
		std::uint8_t character = std::uint8_t(text[position]);
		switch(character)
		{
			case 0:
				break;
			case 10:
				penX = x;
				penY += glyphHeight[0];
				break;
			case 13:
				penX = x;
				break;
			case 14:
				if(position + 4 >= end)
					return;
				color = {std::uint8_t(text[position + 1]), std::uint8_t(text[position + 2]),
					std::uint8_t(text[position + 3]), 255};
				position += 3;
				break;
			case 15:
				color = baseColor;
				break;
			case 32:
				penX += glyphWidth[32] + spacing;
				break;
			default:
				drawGlyph(penX, penY, character, color);
				penX += glyphWidth[character] + spacing;
				break;
		}
	}
}

// Covers areaW x areaH at (dstX, dstY) with tileW x tileH tiles, calling drawTile(left, top, width,
// height) for each; tiles at the right and bottom edges are cut, not scaled. An empty tile draws
// nothing, as it would never cover the area.
template<class DrawTile>
void layoutTiles(std::int32_t dstX, std::int32_t dstY, std::int32_t areaW, std::int32_t areaH, std::int32_t tileW,
	std::int32_t tileH, DrawTile drawTile)
{
	if(tileW <= 0 || tileH <= 0)
		return;
	for(std::int32_t top = dstY, remainingHeight = areaH; remainingHeight > 0; top += tileH, remainingHeight -= tileH)
	{
		std::int32_t rowHeight = std::min(tileH, remainingHeight);
		for(std::int32_t left = dstX, remainingWidth = areaW; remainingWidth > 0;
			left += tileW, remainingWidth -= tileW)
			drawTile(left, top, std::min(tileW, remainingWidth), rowHeight);
	}
}
