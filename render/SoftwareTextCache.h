#pragma once

#include "render/GlyphRuns.h"
#include "render/KeptTextTable.h"
#include "render/MakingBudget.h"
#include "render/RefusedTexts.h"
#include "render/TextImage.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <string>

// The texts the software back end keeps drawn (Surface::drawKeptText), found by the text, the font
// sheet and the glyph tables, and for a text that keeps its colours (keepsItsColours) its base
// colour: any other text is kept in its glyphs' own colours and takes its colour as it is drawn. A
// text is kept while it is drawn in every frame: the next frame lets go of what the last one did not
// draw, so a text that changed or left goes within a frame, and its memory serves the texts made
// after it. All kept texts, and the memory kept for later ones, together stay within MAX_BYTES and
// each within MAX_IMAGE_PIXELS; a text beyond either is not kept, and its caller draws it glyph by
// glyph. So is a text past the frame's making budget, until a later frame makes it.
class SoftwareTextCache
{
public:
	// Texts of 512 bytes, the longest a text over the map has, some 17,000 of them.
	static constexpr std::size_t MAX_BYTES = std::size_t(64) << 20;
	// Far more than any screen shows of one text.
	static constexpr std::size_t MAX_IMAGE_PIXELS = std::size_t(1) << 20;
	// Texts are made as the surface's making budget allows.
	explicit SoftwareTextCache(MakingBudget& budget) : m_budget(budget) {}

	// Lets go of the texts that the frame now ending did not draw.
	void beginFrame();
	// The kept text[begin, end) in the font sheet's image, made on the text's first draw; null when
	// it is not kept. color is what the image's colours are to be modulated by as it is drawn.
	const TextImage* find(SDL_Surface* font, std::uint16_t sheet, const char* text, std::size_t begin,
		std::size_t end, std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::int16_t* glyphX,
		const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight,
		VertexColor& color);

	std::size_t size() const { return m_texts.size(); }
	// What the kept texts and the memory kept for later ones take.
	std::size_t bytes() const { return m_texts.keyBytes() + m_imageBytes; }
	// The images made so far.
	std::uint64_t made() const { return m_made; }

private:
	// Remembers that the text looked up is not kept while it is shown; null.
	const TextImage* refuse();
	// Frees memory kept for later texts until all is within MAX_BYTES or none is left.
	void keepWithinBound();

	MakingBudget& m_budget;
	KeptTextTable<TextImage> m_texts;
	GlyphRuns m_glyphs;
	RefusedTexts m_refused;
	// The key being looked up, kept so that it does not allocate anew for every text.
	std::string m_key;
	std::size_t m_imageBytes = 0;
	std::uint64_t m_made = 0;
};
