#include "render/TextImage.h"

#include "render/TextAndTileLayout.h"

#include <algorithm>
#include <limits>

namespace
{
// A glyph's rectangle of the sheet cut to the sheet as SDL's blit cuts it, and where it lands.
struct GlyphCut
{
	std::int32_t sourceX, sourceY, width, height, x, y;
};

bool cutGlyph(const SDL_Surface* font, std::int32_t penX, std::int32_t penY, std::uint8_t character,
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

std::uint32_t channel(std::uint32_t pixel, std::uint8_t shift)
{
	return (pixel >> shift) & 0xFF;
}

// The glyph's pixel in the colour, as the back end's colour modulation makes it.
std::uint32_t modulate(std::uint32_t pixel, const SDL_PixelFormat& format, VertexColor color, ColorProduct product)
{
	const std::uint32_t half = product == ColorProduct::Rounded ? 127 : 0;
	auto times = [&](std::uint8_t shift, std::uint8_t factor) {
		return (channel(pixel, shift) * factor + half) / 255 << shift;
	};
	return (pixel & format.Amask) | times(format.Rshift, color.r) | times(format.Gshift, color.g) |
		times(format.Bshift, color.b);
}

// A translucent pixel over one already drawn where glyphs overlap, both with straight alpha.
std::uint32_t over(std::uint32_t source, std::uint32_t destination, const SDL_PixelFormat& format)
{
	const std::uint32_t sourceAlpha = channel(source, format.Ashift);
	const std::uint32_t keptAlpha = channel(destination, format.Ashift) * (255 - sourceAlpha) / 255;
	const std::uint32_t alpha = sourceAlpha + keptAlpha;
	auto mix = [&](std::uint8_t shift) {
		return (channel(source, shift) * sourceAlpha + channel(destination, shift) * keptAlpha) / alpha << shift;
	};
	return mix(format.Rshift) | mix(format.Gshift) | mix(format.Bshift) | alpha << format.Ashift;
}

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

std::uint32_t* pixelRow(SDL_Surface* image, std::int32_t row)
{
	return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(image->pixels) + row * image->pitch);
}

// The place of the colour in the image's colours, added when new; false past 256 colours. Runs of
// one colour are the most common, so the last colour found is tried first.
bool placeColor(std::uint32_t color, TextImage& made, std::uint8_t& place)
{
	if(!made.colors.empty() && made.colors[place] == color)
		return true;
	for(std::size_t i = 0; i < made.colors.size(); ++i)
		if(made.colors[i] == color)
		{
			place = std::uint8_t(i);
			return true;
		}
	if(made.colors.size() == 256)
		return false;
	place = std::uint8_t(made.colors.size());
	made.colors.push_back(color);
	return true;
}

// The drawn stretches of each row of the width x height pixels, with their pixels; false past 256
// colours.
bool takeRuns(const std::vector<std::uint32_t>& drawn, std::int32_t width, std::int32_t height,
	std::uint32_t alphaMask, TextImage& made)
{
	// Counted first, so that each is allocated once and at its size.
	std::size_t runCount = 0, pixelCount = 0;
	bool drawnBefore = false;
	for(std::size_t at = 0; at < drawn.size(); ++at)
	{
		const bool isDrawn = (drawn[at] & alphaMask) != 0;
		runCount += isDrawn && (!drawnBefore || at % std::size_t(width) == 0) ? 1 : 0;
		pixelCount += isDrawn ? 1 : 0;
		drawnBefore = isDrawn;
	}
	made.runs.reserve(runCount);
	made.pixels.reserve(pixelCount);
	std::uint8_t place = 0;
	for(std::int32_t row = 0; row < height; ++row)
	{
		const std::uint32_t* pixels = drawn.data() + std::size_t(row) * std::size_t(width);
		for(std::int32_t column = 0; column < width;)
		{
			if((pixels[column] & alphaMask) == 0)
			{
				++column;
				continue;
			}
			TextImage::Run run = {std::uint16_t(column), std::uint16_t(row), 0, true};
			for(; column < width && (pixels[column] & alphaMask) != 0; ++column, ++run.length)
			{
				run.opaque = run.opaque && (pixels[column] & alphaMask) == alphaMask;
				if(!placeColor(pixels[column], made, place))
					return false;
				made.pixels.push_back(place);
			}
			made.runs.push_back(run);
		}
	}
	made.colors.shrink_to_fit();
	return true;
}
}

bool measureTextImage(const SDL_Surface* font, const char* text, std::size_t begin, std::size_t end,
	const std::int16_t* glyphX, const std::int16_t* glyphY, const std::int16_t* glyphWidth,
	const std::int16_t* glyphHeight, Rect& box)
{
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
	const std::int64_t largestSide = std::numeric_limits<std::uint16_t>::max();
	if(std::int64_t(right) - left > largestSide || std::int64_t(bottom) - top > largestSide)
		return false;
	box = Rect(left, top, right - left, bottom - top);
	return true;
}

bool makeTextImage(SDL_Surface* font, const char* text, std::size_t begin, std::size_t end, std::uint8_t r,
	std::uint8_t g, std::uint8_t b, const std::int16_t* glyphX, const std::int16_t* glyphY,
	const std::int16_t* glyphWidth, const std::int16_t* glyphHeight, ColorProduct product, const Rect& box,
	std::vector<std::uint32_t>& scratch, TextImage& made)
{
	const SDL_PixelFormat& format = *font->format;
	if(format.BytesPerPixel != 4 || format.Amask == 0)
		return false;
	made = TextImage();
	made.alphaShift = format.Ashift;
	if(box.w == 0)
		return true;
	const std::int32_t left = box.x, top = box.y, width = box.w, height = box.h;
	const VertexColor baseColor = {r, g, b, 255};
	if(SDL_MUSTLOCK(font) && SDL_LockSurface(font) != 0)
		return false;
	scratch.assign(std::size_t(width) * std::size_t(height), 0);
	layoutText(text, begin, end, 0, 0, baseColor, glyphX, glyphWidth, glyphHeight,
		[&](std::int32_t penX, std::int32_t penY, std::uint8_t character, VertexColor color) {
			GlyphCut cut;
			if(!cutGlyph(font, penX, penY, character, glyphX, glyphY, glyphWidth, glyphHeight, cut))
				return;
			// A glyph has few colours: most pixels take the colour worked out for the one before.
			std::uint32_t lastSource = 0, lastPixel = 0;
			for(std::int32_t row = 0; row < cut.height; ++row)
			{
				const std::uint32_t* source = pixelRow(font, cut.sourceY + row) + cut.sourceX;
				std::uint32_t* destination =
					scratch.data() + std::size_t(cut.y - top + row) * std::size_t(width) + std::size_t(cut.x - left);
				for(std::int32_t column = 0; column < cut.width; ++column)
				{
					const std::uint32_t alpha = channel(source[column], format.Ashift);
					if(alpha == 0)
						continue;
					if(source[column] != lastSource)
					{
						lastSource = source[column];
						lastPixel = modulate(lastSource, format, color, product);
					}
					const std::uint32_t pixel = lastPixel;
					const bool covered = (destination[column] & format.Amask) != 0;
					destination[column] = alpha == 255 || !covered ? pixel : over(pixel, destination[column], format);
				}
			}
		});
	if(SDL_MUSTLOCK(font))
		SDL_UnlockSurface(font);
	made.left = left;
	made.top = top;
	made.width = width;
	made.height = height;
	if(takeRuns(scratch, width, height, format.Amask, made))
		return true;
	made = TextImage();
	return false;
}

void unpackTextImage(const TextImage& image, std::vector<std::uint32_t>& pixels)
{
	pixels.assign(std::size_t(image.width) * std::size_t(image.height), 0);
	const std::uint8_t* places = image.pixels.data();
	for(const TextImage::Run& run : image.runs)
	{
		std::uint32_t* row = pixels.data() + std::size_t(run.y) * std::size_t(image.width) + run.x;
		for(std::uint16_t i = 0; i < run.length; ++i)
			row[i] = image.colors[*places++];
	}
}

void drawTextImage(const TextImage& image, SDL_Surface* target, std::int32_t x, std::int32_t y)
{
	const SDL_PixelFormat& format = *target->format;
	const std::uint32_t colorMask = format.Rmask | format.Gmask | format.Bmask;
	SDL_Rect clip;
	SDL_GetClipRect(target, &clip);
	if(SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
		return;
	const std::uint8_t* pixels = image.pixels.data();
	const std::uint32_t* colors = image.colors.data();
	for(const TextImage::Run& run : image.runs)
	{
		const std::uint8_t* runPixels = pixels;
		pixels += run.length;
		const std::int32_t row = y + image.top + run.y;
		const std::int32_t start = x + image.left + run.x;
		const std::int32_t from = std::max(start, clip.x);
		const std::int32_t to = std::min(start + run.length, clip.x + clip.w);
		if(row < clip.y || row >= clip.y + clip.h || from >= to)
			continue;
		const std::uint8_t* source = runPixels + (from - start);
		std::uint32_t* destination = pixelRow(target, row) + from;
		if(run.opaque)
		{
			for(std::int32_t i = 0; i < to - from; ++i)
				destination[i] = (colors[source[i]] & colorMask) | format.Amask;
			continue;
		}
		for(std::int32_t i = 0; i < to - from; ++i)
		{
			const std::uint32_t color = colors[source[i]];
			const std::uint32_t alpha = channel(color, image.alphaShift);
			destination[i] = alpha == 255 ? (color & colorMask) | format.Amask : blend(color, alpha, destination[i], format);
		}
	}
	if(SDL_MUSTLOCK(target))
		SDL_UnlockSurface(target);
}
