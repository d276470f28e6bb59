/*
 * Rasterises a run of text on the CPU into a pixel block of its own, in two passes over the same
 * layout. The first pass unites the cut glyph rectangles into a box, the second fills a buffer of
 * that size from the font sheet, tinting each visible pixel and mixing where glyphs overlap. Both
 * must get the same text range and glyph tables, since the second places glyphs by offsets into
 * the box without checking bounds.
 */
#include "render/TextTexels.h"

#include "render/GlyphPixels.h"
#include "render/TextAndTileLayout.h"

#include <algorithm>
#include <limits>

namespace
{
// A translucent pixel over one already drawn where glyphs overlap, both with straight alpha.
std::uint32_t over(std::uint32_t source, std::uint32_t destination, const SDL_PixelFormat& format)
{
	const std::uint32_t sourceAlpha = channel(source, format.Ashift);
	// Half-transparent red 200 (alpha 128) over opaque red 100: 255 * 127 / 255 keeps 127, so
	// alpha is 255 and red (200 * 128 + 100 * 127) / 255 = 150.
	const std::uint32_t keptAlpha = channel(destination, format.Ashift) * (255 - sourceAlpha) / 255;
	const std::uint32_t alpha = sourceAlpha + keptAlpha;
	// The division needs a visible destination: then alpha cannot be 0, even when the source's own
	// alpha is.
	auto mix = [&](std::uint8_t shift) {
		return (channel(source, shift) * sourceAlpha + channel(destination, shift) * keptAlpha) / alpha << shift;
	};
	return mix(format.Rshift) | mix(format.Gshift) | mix(format.Bshift) | alpha << format.Ashift;
}
}

bool measureTextTexels(const SDL_Surface* font, const char* text, std::size_t begin, std::size_t end,
	const std::int16_t* glyphX, const std::int16_t* glyphY, const std::int16_t* glyphWidth,
	const std::int16_t* glyphHeight, Rect& box)
{
	// The bounds start inverted, so the first glyph sets all four, and left >= right afterwards
	// means nothing was covered.
	std::int32_t left = std::numeric_limits<std::int32_t>::max(), top = left;
	std::int32_t right = std::numeric_limits<std::int32_t>::min(), bottom = right;
	layoutText(text, begin, end, 0, 0, VertexColor(), glyphX, glyphWidth, glyphHeight,
		[&](std::int32_t penX, std::int32_t penY, std::uint8_t character, VertexColor) {
			GlyphCut cut;
			if(!cutGlyph(font, penX, penY, character, glyphX, glyphY, glyphWidth, glyphHeight, cut))
				return;
			left = std::min(left, cut.x);
			top = std::min(top, cut.y);
			right = std::max(right, cut.x + cut.width);
			bottom = std::max(bottom, cut.y + cut.height);
		});
	box = Rect();
	if(left >= right)
		return true;
	// 64-bit differences cannot overflow, even for edges at opposite ends of the 32-bit range.
	const std::int64_t largestSide = std::numeric_limits<std::uint16_t>::max();
	if(std::int64_t(right) - left > largestSide || std::int64_t(bottom) - top > largestSide)
		return false;
	box = Rect(left, top, right - left, bottom - top);
	return true;
}

void drawTextTexels(const SDL_Surface* font, const char* text, std::size_t begin, std::size_t end, VertexColor base,
	const std::int16_t* glyphX, const std::int16_t* glyphY, const std::int16_t* glyphWidth,
	const std::int16_t* glyphHeight, const Rect& box, std::vector<std::uint32_t>& texels)
{
	const SDL_PixelFormat& format = *font->format;
	texels.assign(std::size_t(box.w) * std::size_t(box.h), 0);
	layoutText(text, begin, end, 0, 0, base, glyphX, glyphWidth, glyphHeight,
		[&](std::int32_t penX, std::int32_t penY, std::uint8_t character, VertexColor color) {
			GlyphCut cut;
			if(!cutGlyph(font, penX, penY, character, glyphX, glyphY, glyphWidth, glyphHeight, cut))
				return;
			// A glyph has few colours: most pixels take the colour worked out for the one before.
			std::uint32_t lastSource = 0, lastPixel = 0;
			for(std::int32_t row = 0; row < cut.height; ++row)
			{
				const std::uint32_t* source = sheetRow(font, cut.sourceY + row) + cut.sourceX;
				std::uint32_t* destination = texels.data() + std::size_t(cut.y - box.y + row) * std::size_t(box.w) +
					std::size_t(cut.x - box.x);
				for(std::int32_t column = 0; column < cut.width; ++column)
				{
					const std::uint32_t alpha = channel(source[column], format.Ashift);
					if(alpha == 0)
						continue;
					if(source[column] != lastSource)
					{
						// lastSource starts at 0, which no pixel with alpha equals, so the first
						// visible pixel is always worked out.
						lastSource = source[column];
						lastPixel = modulate(lastSource, format, color, ColorProduct::Rounded);
					}
					const bool covered = (destination[column] & format.Amask) != 0;
					destination[column] =
						alpha == 255 || !covered ? lastPixel : over(lastPixel, destination[column], format);
				}
			}
		});
}
