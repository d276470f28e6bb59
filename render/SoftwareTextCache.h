#pragma once

#include "render/MakingBudget.h"
#include "render/RefusedTexts.h"
#include "render/TextImage.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The texts the software back end keeps drawn (Surface::drawKeptText), found by the text, its
// colour, the font sheet and the glyph tables. A text is kept while it is drawn in every frame: the
// next frame frees what the last one did not draw, so a text that changed or left goes within a
// frame. All kept texts together stay within MAX_BYTES and each within MAX_IMAGE_PIXELS; a text
// beyond either is not kept, and its caller draws it glyph by glyph. So is a text past the frame's
// making budget, until a later frame makes it.
class SoftwareTextCache
{
public:
	// A thousand bubbles of ten full lines and a thousand floating texts of 200 digits take about
	// 32 MB.
	static constexpr std::size_t MAX_BYTES = std::size_t(64) << 20;
	// Far wider than any screen for one line of text.
	static constexpr std::size_t MAX_IMAGE_PIXELS = std::size_t(1) << 20;
	// Texts are made as the surface's making budget allows.
	explicit SoftwareTextCache(MakingBudget& budget) : m_budget(budget) {}

	// Frees the texts that the frame now ending did not draw.
	void beginFrame();
	// The kept text[begin, end) in the font sheet's image, made on the text's first draw; null when
	// it is not kept.
	const TextImage* find(SDL_Surface* font, std::uint16_t sheet, const char* text, std::size_t begin,
		std::size_t end, std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::int16_t* glyphX,
		const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight);

	std::size_t size() const { return m_texts.size(); }
	std::size_t bytes() const { return m_bytes; }

private:
	struct Entry
	{
		TextImage image;
		std::uint64_t lastFrame;
	};

	static std::size_t entryBytes(const std::string& key, const Entry& entry);
	// Remembers that the text looked up is not kept while it is shown; null.
	const TextImage* refuse();

	MakingBudget& m_budget;
	std::unordered_map<std::string, Entry> m_texts;
	RefusedTexts m_refused;
	// The key being looked up and the room texts are drawn in, kept so that neither allocates anew
	// for every text.
	std::string m_key;
	std::vector<std::uint32_t> m_scratch;
	std::size_t m_bytes = 0;
	std::uint64_t m_frame = 0;
};
