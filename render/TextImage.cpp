#include "render/TextImage.h"

#include "render/GlyphPixels.h"
#include "render/TextAndTileLayout.h"

#include <algorithm>
#include <limits>

namespace
{
// The source pixel, of alpha below 255, blended over the target's as SDL blends a glyph in colour.
std::uint32_t blend(std::uint32_t source, std::uint32_t alpha, std::uint32_t target, const SDL_PixelFormat& format)
{
	auto mix = [&](std::uint32_t above, std::uint32_t mask, std::uint8_t shift) {
		const std::uint32_t below = (target & mask) >> shift;
		return ((above + (255 - alpha) * below / 255) << shift) & mask;
	};
	return mix(channel(source, format.Rshift) * alpha / 255, format.Rmask, format.Rshift) |
		mix(channel(source, format.Gshift) * alpha / 255, format.Gmask, format.Gshift) |
		mix(channel(source, format.Bshift) * alpha / 255, format.Bmask, format.Bshift) |
		mix(alpha, format.Amask, format.Ashift);
}

std::uint32_t* targetRow(SDL_Surface* image, std::int32_t row)
{
	return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(image->pixels) + row * image->pitch);
}

// The place of the colour in the image's colours, added when new; false past 256 colours.
bool placeColor(std::uint32_t color, TextImage& made, std::uint8_t& place)
{
	auto known = std::find(made.colors.begin(), made.colors.end(), color);
	if(known == made.colors.end() && made.colors.size() == 256)
		return false;
	if(known == made.colors.end())
		known = made.colors.insert(known, color);
	place = std::uint8_t(known - made.colors.begin());
	return true;
}
}

TextImageSize measureTextImage(SDL_Surface* font, GlyphRuns& glyphs, const char* text, std::size_t begin,
	std::size_t end, const std::int16_t* glyphX, const std::int16_t* glyphY, const std::int16_t* glyphWidth,
	const std::int16_t* glyphHeight)
{
	TextImageSize size;
	GlyphRuns::Sheet& sheet = glyphs.sheet(font, glyphX, glyphY, glyphWidth, glyphHeight);
	const std::int32_t least = std::numeric_limits<std::int16_t>::min();
	const std::int32_t most = std::numeric_limits<std::int16_t>::max();
	layoutText(text, begin, end, 0, 0, VertexColor(), glyphX, glyphWidth, glyphHeight,
		[&](std::int32_t penX, std::int32_t penY, std::uint8_t character, VertexColor) {
			const GlyphRuns::Glyph& glyph = sheet.find(character);
			size.keepable = size.keepable && glyph.keepable;
			if(glyph.runs.empty())
				return;
			size.runs += glyph.runs.size();
			size.pixels += glyph.pixels.size();
			size.keepable = size.keepable && std::int64_t(penX) + glyph.left >= least &&
				std::int64_t(penX) + glyph.right <= most && std::int64_t(penY) + glyph.top >= least &&
				std::int64_t(penY) + glyph.bottom <= most;
		});
	return size;
}

bool makeTextImage(SDL_Surface* font, GlyphRuns& glyphs, const char* text, std::size_t begin, std::size_t end,
	VertexColor base, const std::int16_t* glyphX, const std::int16_t* glyphY, const std::int16_t* glyphWidth,
	const std::int16_t* glyphHeight, const TextImageSize& size, TextImage& made)
{
	const SDL_PixelFormat& format = *font->format;
	made.runs.clear();
	made.pixels.clear();
	made.colors.clear();
	made.alphaShift = format.Ashift;
	// Each grown once, to its size, when the memory it holds is not enough.
	made.runs.reserve(size.runs);
	made.pixels.reserve(size.pixels);
	GlyphRuns::Sheet& sheet = glyphs.sheet(font, glyphX, glyphY, glyphWidth, glyphHeight);
	bool keepable = size.keepable;
	layoutText(text, begin, end, 0, 0, base, glyphX, glyphWidth, glyphHeight,
		[&](std::int32_t penX, std::int32_t penY, std::uint8_t character, VertexColor color) {
			const GlyphRuns::Glyph& glyph = sheet.find(character);
			if(!keepable || glyph.runs.empty())
				return;
			// The glyph's colours in the text's, each placed among the image's once for the glyph.
			std::uint8_t places[256];
			for(std::size_t i = 0; i < glyph.colors.size() && keepable; ++i)
				keepable = placeColor(modulate(glyph.colors[i], format, color, ColorProduct::Truncated), made, places[i]);
			for(const PixelRun& run : glyph.runs)
				made.runs.push_back(
					{std::int16_t(penX + run.x), std::int16_t(penY + run.y), run.length, run.opaque});
			const std::size_t first = made.pixels.size();
			made.pixels.resize(first + glyph.pixels.size());
			std::uint8_t* pixels = made.pixels.data() + first;
			for(std::size_t i = 0; i < glyph.pixels.size(); ++i)
				pixels[i] = places[glyph.pixels[i]];
		});
	if(keepable)
		return true;
	made.runs.clear();
	made.pixels.clear();
	made.colors.clear();
	return false;
}

void drawTextImage(const TextImage& image, SDL_Surface* target, std::int32_t x, std::int32_t y, VertexColor color)
{
	const SDL_PixelFormat& format = *target->format;
	const std::uint32_t colorMask = format.Rmask | format.Gmask | format.Bmask;
	// The text's few colours modulated once for the whole draw.
	std::uint32_t modulated[256];
	const std::uint32_t* colors = image.colors.data();
	if(!isWhite(color))
	{
		for(std::size_t i = 0; i < image.colors.size(); ++i)
			modulated[i] = modulate(image.colors[i], format, color, ColorProduct::Truncated);
		colors = modulated;
	}
	SDL_Rect clip;
	SDL_GetClipRect(target, &clip);
	if(SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
		return;
	const std::uint8_t* pixels = image.pixels.data();
	for(const PixelRun& run : image.runs)
	{
		const std::uint8_t* runPixels = pixels;
		pixels += run.length;
		const std::int32_t row = y + run.y;
		const std::int32_t start = x + run.x;
		const std::int32_t from = std::max(start, clip.x);
		const std::int32_t to = std::min(start + run.length, clip.x + clip.w);
		if(row < clip.y || row >= clip.y + clip.h || from >= to)
			continue;
		const std::uint8_t* source = runPixels + (from - start);
		std::uint32_t* destination = targetRow(target, row) + from;
		if(run.opaque)
		{
			for(std::int32_t i = 0; i < to - from; ++i)
				destination[i] = (colors[source[i]] & colorMask) | format.Amask;
			continue;
		}
		for(std::int32_t i = 0; i < to - from; ++i)
		{
			const std::uint32_t pixel = colors[source[i]];
			const std::uint32_t alpha = channel(pixel, image.alphaShift);
			destination[i] = alpha == 255 ? (pixel & colorMask) | format.Amask : blend(pixel, alpha, destination[i], format);
		}
	}
	if(SDL_MUSTLOCK(target))
		SDL_UnlockSurface(target);
}
