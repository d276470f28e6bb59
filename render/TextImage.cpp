/*
 * Turns a text into a list of placed glyphs with a small palette, then paints that list as runs of
 * pixels. makeTextImage walks the text through layoutText from a pen at (0, 0) and records
 * positions, palette places and the covered box. drawTextImage shifts these by the real pen,
 * colours each glyph's pixel indices and writes them inside the clip rectangle. The image points
 * at the sheet without owning it, so the sheet must still exist at drawing.
 */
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
	// above is already multiplied by alpha, so it is at most alpha and the sum stays within 255,
	// never carrying into the next channel. A channel of 200 at alpha 128 over 100 gives 100 + 127
	// * 100 / 255 = 149.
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
	// The pitch counts bytes and may include padding, so the row is stepped to before the cast to
	// pixels.
	return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(image->pixels) + row * image->pitch);
}

bool sameColor(VertexColor a, VertexColor b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b;
}
}

bool makeTextImage(GlyphRuns::Sheet& sheet, const char* text, std::size_t begin, std::size_t end, VertexColor base,
	const std::int16_t* glyphX, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight, TextImage& made,
	std::size_t& pixels)
{
	made.sheet = &sheet;
	made.glyphs.clear();
	made.colors.clear();
	// No more glyphs than bytes: grown once, when the memory it holds is not enough.
	made.glyphs.reserve(end - begin);
	// Inverted limits, so that the first drawn glyph replaces all four.
	made.left = made.top = std::numeric_limits<std::int32_t>::max();
	made.right = made.bottom = std::numeric_limits<std::int32_t>::min();
	pixels = 0;
	bool keepable = true;
	const std::int32_t least = std::numeric_limits<std::int16_t>::min();
	const std::int32_t most = std::numeric_limits<std::int16_t>::max();
	std::uint8_t place = 0;
	layoutText(text, begin, end, 0, 0, base, glyphX, glyphWidth, glyphHeight,
		[&](std::int32_t penX, std::int32_t penY, std::uint8_t character, VertexColor color) {
			const GlyphRuns::Glyph& glyph = sheet.find(character);
			keepable = keepable && glyph.keepable;
			// layoutText cannot be stopped from here, so after a failure the remaining glyphs just
			// return. A glyph with no runs is skipped before its colour can take a palette place.
			if(!keepable || glyph.runs.empty())
				return;
			// Positions are stored in 16 bits, so the glyph's box is held to that range: a right
			// edge of 10 at pen 32760 reaches 32770, past 32767, and the whole text is given up.
			keepable = penX + glyph.left >= least && penX + glyph.right <= most && penY + glyph.top >= least &&
				penY + glyph.bottom <= most;
			if(made.colors.empty() || !sameColor(made.colors[place], color))
			{
				auto known = std::find_if(made.colors.begin(), made.colors.end(),
					[&](VertexColor kept) { return sameColor(kept, color); });
				// A place is one byte, so 256 colours fit and a 257th fails the text.
				keepable = keepable && (known != made.colors.end() || made.colors.size() < 256);
				if(!keepable)
					return;
				// insert may move the colours, so known is taken from its result.
				if(known == made.colors.end())
					known = made.colors.insert(known, color);
				place = std::uint8_t(known - made.colors.begin());
			}
			made.glyphs.push_back({std::int16_t(penX), std::int16_t(penY), character, place});
			made.left = std::min(made.left, penX + glyph.left);
			made.top = std::min(made.top, penY + glyph.top);
			made.right = std::max(made.right, penX + glyph.right);
			made.bottom = std::max(made.bottom, penY + glyph.bottom);
			pixels += glyph.pixels.size();
		});
	if(keepable)
		return true;
	made.glyphs.clear();
	made.colors.clear();
	return false;
}

void drawTextImage(const TextImage& image, SDL_Surface* target, std::int32_t x, std::int32_t y, VertexColor color)
{
	const SDL_PixelFormat& format = *target->format;
	const std::uint32_t colorMask = format.Rmask | format.Gmask | format.Bmask;
	const std::uint8_t alphaShift = image.sheet ? image.sheet->alphaShift() : 0;
	SDL_Rect clip;
	SDL_GetClipRect(target, &clip);
	const bool outside = x + image.right <= clip.x || x + image.left >= clip.x + clip.w ||
		y + image.bottom <= clip.y || y + image.top >= clip.y + clip.h;
	// Locking comes last, so each early return leaves the target unlocked.
	if(image.glyphs.empty() || outside || (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0))
		return;
	// A glyph's few colours in the colour it is drawn in, and as an opaque pixel of the target,
	// worked out again only when the glyph or its colour differs from the one before.
	const std::uint32_t opaqueAlpha = format.Amask;
	std::uint32_t colors[256];
	std::uint32_t opaqueColors[256];
	const GlyphRuns::Glyph* lastGlyph = nullptr;
	std::uint8_t lastColor = 0;
	// Opaque runs are copied without reading the target; in other runs only pixels below alpha 255
	// are blended.
	auto blit = [&](const std::uint8_t* source, std::uint32_t* destination, std::int32_t length, bool opaque) {
		if(opaque)
		{
			for(std::int32_t i = 0; i < length; ++i)
				destination[i] = opaqueColors[source[i]];
			return;
		}
		for(std::int32_t i = 0; i < length; ++i)
		{
			const std::uint32_t pixel = colors[source[i]];
			const std::uint32_t alpha = channel(pixel, alphaShift);
			destination[i] = alpha == 255 ? opaqueColors[source[i]] : blend(pixel, alpha, destination[i], format);
		}
	};
	const std::int32_t clipRight = clip.x + clip.w, clipBottom = clip.y + clip.h;
	for(const TextImage::Glyph& placed : image.glyphs)
	{
		const GlyphRuns::Glyph& glyph = image.sheet->found(placed.character);
		const std::int32_t glyphX = x + placed.x, glyphY = y + placed.y;
		if(glyphX + glyph.right <= clip.x || glyphX + glyph.left >= clipRight || glyphY + glyph.bottom <= clip.y ||
			glyphY + glyph.top >= clipBottom)
			continue;
		if(&glyph != lastGlyph || placed.color != lastColor)
		{
			lastGlyph = &glyph;
			lastColor = placed.color;
			const VertexColor textColor = image.colors[placed.color];
			for(std::size_t i = 0; i < glyph.colors.size(); ++i)
			{
				// The text's own colour goes in first and the draw colour second, each step
				// truncating, so merging them could round differently.
				const std::uint32_t own = isWhite(textColor) ?
					glyph.colors[i] :
					modulate(glyph.colors[i], format, textColor, ColorProduct::Truncated);
				colors[i] = isWhite(color) ? own : modulate(own, format, color, ColorProduct::Truncated);
				opaqueColors[i] = (colors[i] & colorMask) | opaqueAlpha;
			}
		}
		const std::uint8_t* pixels = glyph.pixels.data();
		// Most glyphs lie wholly inside the clip rectangle, and their runs need no cutting.
		if(glyphX + glyph.left >= clip.x && glyphX + glyph.right <= clipRight && glyphY + glyph.top >= clip.y &&
			glyphY + glyph.bottom <= clipBottom)
		{
			for(const PixelRun& run : glyph.runs)
			{
				blit(pixels, targetRow(target, glyphY + run.y) + glyphX + run.x, run.length, run.opaque);
				pixels += run.length;
			}
			continue;
		}
		for(const PixelRun& run : glyph.runs)
		{
			const std::uint8_t* runPixels = pixels;
			// Advanced even for a run that is clipped away, or later runs would read the wrong
			// pixels.
			pixels += run.length;
			const std::int32_t row = glyphY + run.y;
			const std::int32_t start = glyphX + run.x;
			// A run of 10 starting at 95 against a clip from 100 to 200 gives from 100 and to 105:
			// five indices are skipped and five drawn.
			const std::int32_t from = std::max(start, clip.x);
			const std::int32_t to = std::min(start + std::int32_t(run.length), clipRight);
			if(row >= clip.y && row < clipBottom && from < to)
				blit(runPixels + (from - start), targetRow(target, row) + from, to - from, run.opaque);
		}
	}
	if(SDL_MUSTLOCK(target))
		SDL_UnlockSurface(target);
}
