/*
 * Looks up a text's finished image by key and makes it on a miss, if neither an earlier refusal
 * nor the frame's budget forbids it. One running byte count covers images in use and spares alike.
 * When it passes the bound, spares are freed first, and the new text is given up only if that is
 * not enough.
 */
#include "render/SoftwareTextCache.h"

#include "render/KeptTextKey.h"

namespace
{
// Which spares an image of the bytes takes: the number of bits the count takes.
std::size_t sizeClass(std::size_t bytes)
{
	// Sizes from 512 to 1023 bytes share class 10; zero bytes give class 0.
	std::size_t bits = 0;
	for(; bytes > 0; bytes >>= 1)
		++bits;
	return bits;
}

std::size_t sizeClassOf(const TextImage& image)
{
	return sizeClass(image.bytes());
}
}

void SoftwareTextCache::beginFrame()
{
	m_refused.beginFrame(m_texts.frame());
	m_texts.beginFrame(sizeClassOf, [](const TextImage&) {});
}

const TextImage* SoftwareTextCache::find(SDL_Surface* font, std::uint16_t sheet, const char* text,
	std::size_t begin, std::size_t end, std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::int16_t* glyphX,
	const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight, VertexColor& color)
{
	const bool keepsColours =
		makeKeptTextKey(m_key, sheet, text, begin, end, r, g, b, glyphX, glyphY, glyphWidth, glyphHeight);
	const VertexColor white = {255, 255, 255, 255};
	const VertexColor drawn = {r, g, b, 255};
	// The colour is applied once: either drawn into the image and modulated by white, or the
	// reverse.
	color = keepsColours ? white : drawn;
	if(const TextImage* kept = m_texts.find(m_key))
		return kept;
	// A text over budget is not added to the refused ones, so a later frame can still make it.
	if(m_refused.contains(m_key, m_texts.frame()) || !m_budget.allows(MakingBudget::TEXTS))
		return nullptr;
	MakingBudget::Making making(m_budget, MakingBudget::TEXTS, end - begin);
	const SDL_PixelFormat& format = *font->format;
	if(format.BytesPerPixel != 4 || format.Amask == 0)
		return refuse();
	TextImage& image = m_texts.add(m_key, sizeClass((end - begin) * sizeof(TextImage::Glyph)));
	const std::size_t spareBytes = image.bytes();
	std::size_t pixels = 0;
	const bool made = makeTextImage(m_glyphs.sheet(font, glyphX, glyphY, glyphWidth, glyphHeight), text, begin, end,
		keepsColours ? drawn : white, glyphX, glyphWidth, glyphHeight, image, pixels);
	// The spare's bytes were already counted, so one of 600 grown to 900 adds only 300.
	m_imageBytes = m_imageBytes - spareBytes + image.bytes();
	if(made && pixels <= MAX_IMAGE_PIXELS)
	{
		++m_made;
		keepWithinBound();
		if(bytes() <= MAX_BYTES)
			return &image;
	}
	m_texts.drop(m_key, sizeClassOf(image));
	keepWithinBound();
	return refuse();
}

void SoftwareTextCache::keepWithinBound()
{
	while(bytes() > MAX_BYTES && m_texts.freeSpare([this](const TextImage& spare) { m_imageBytes -= spare.bytes(); }))
	{
	}
}

const TextImage* SoftwareTextCache::refuse()
{
	m_refused.add(m_key, m_texts.frame());
	return nullptr;
}
