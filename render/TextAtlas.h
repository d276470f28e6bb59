#pragma once

#include "foundation/Rect.h"
#include "render/GpuCacheDevice.h"
#include "render/MakingBudget.h"
#include "render/QuadBatch.h"
#include "render/RefusedTexts.h"
#include "render/ShelfPacker.h"
#include "render/TextImage.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The texts the GPU back ends keep drawn (Surface::drawKeptText): each is drawn once into a
// rectangle of a few large texture pages and from then on drawn as one quad, wherever it moves,
// until it changes or leaves. A text is found by its bytes, colour, font sheet and glyph tables.
// A text not drawn in a frame goes when the next frame begins, so its rectangle is only ever taken
// by a later frame's text: no rectangle is written while a quad of its frame may still sample it.
// The first page is made with the atlas, the others as texts need them, up to the byte bound; they
// stay until the atlas is made anew. A text taller or wider than a page, one whose image alone is
// larger than MAX_IMAGE_PIXELS, one no page has room for, one past the frame's making budget and
// one of more colours than a text image keeps is not kept: its caller draws it glyph by glyph, as
// it looks until a later frame makes it. One that can never be kept is tried once while it stays
// in view, so that it takes no frame's making from the texts behind it.
class TextAtlas
{
public:
	// Three pages of 4096 x 4096 texels (12 of 2048, 48 of 1024): a thousand speech bubbles of 230
	// characters and a thousand floating texts of 200 digits take two of them.
	static constexpr std::size_t MAX_BYTES = std::size_t(192) << 20;
	// The most pixels of one text's image, about 10 ms of drawing and writing it on one core.
	static constexpr std::int64_t MAX_IMAGE_PIXELS = std::int64_t(2) << 20;

	// A new image of the font sheet (4 bytes a pixel with alpha, in the device's byte order), which
	// the atlas frees; null when it cannot be had.
	typedef std::function<SDL_Surface*(std::uint16_t sheet)> SheetLoader;

	// Texts are made as the budget allows. Nothing is kept until rebuild.
	TextAtlas(GpuCacheDevice& device, QuadBatch& batch, MakingBudget& budget, SheetLoader loadSheet,
		std::size_t maxBytes = MAX_BYTES);
	~TextAtlas();
	TextAtlas(const TextAtlas&) = delete;
	TextAtlas& operator=(const TextAtlas&) = delete;

	// Forgets every text and makes the first page anew, as large as the sprite atlas's pages for
	// the device's maximum texture size. Queued quads must have been drawn.
	void rebuild(std::int32_t maxTextureSize);
	// Forgets every text and deletes the pages; nothing is kept until the next rebuild. Back ends
	// call it while their device still lives.
	void release();
	// Forgets the texts that the frame now ending did not draw.
	void beginFrame();

	// Draws the kept text[begin, end), made on its first draw, as Surface::drawText would with the
	// pen at (x, y); false, drawing nothing, when it is not kept.
	bool draw(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text, std::size_t begin,
		std::size_t end, std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::int16_t* glyphX,
		const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight);

	std::size_t size() const { return m_texts.size(); }
	// The texels of the pages made.
	std::size_t bytes() const { return m_pages.size() * std::size_t(m_pageSize) * std::size_t(m_pageSize) * 4; }
	std::int32_t pageSize() const { return m_pageSize; }

private:
	struct Page
	{
		TextureHandle texture;
		ShelfPacker room;
	};
	struct Entry
	{
		// -1 for a text that draws nothing (spaces only, say).
		std::int32_t page;
		// Where its pixels lie in the page, and where their top-left corner lies from the pen.
		Rect region;
		std::int32_t left;
		std::int32_t top;
		std::uint64_t lastFrame;
	};

	SDL_Surface* sheetImage(std::uint16_t sheet);
	// Room for a width x height image in a page, in a new page when none has room and the bound
	// allows one; -1 when there is none.
	std::int32_t findRoom(std::int32_t width, std::int32_t height, Rect& region);
	bool makePage();
	// Writes the text image just made into the entry's region of its page.
	bool writeImage(const Entry& entry);
	// Remembers that the text looked up can never be kept; false.
	bool refuse();
	void drawEntry(const Entry& entry, std::int32_t x, std::int32_t y);

	GpuCacheDevice& m_device;
	QuadBatch& m_batch;
	MakingBudget& m_budget;
	SheetLoader m_loadSheet;
	const std::size_t m_maxBytes;
	std::int32_t m_pageSize = 0;
	float m_inversePageSize = 0.0f;
	std::size_t m_maxPages = 0;
	std::vector<Page> m_pages;
	std::unordered_map<std::uint16_t, std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>> m_sheets;
	std::unordered_map<std::string, Entry> m_texts;
	RefusedTexts m_refused;
	std::uint64_t m_frame = 0;
	// Reused from one text to the next: the key looked up, the room a text is drawn in, its image
	// and its texels on their way to the page.
	std::string m_key;
	std::vector<std::uint32_t> m_scratch;
	TextImage m_image;
	std::vector<std::uint32_t> m_texels;
};

// Loads font sheets from the engine's picture file, in blue-green-red-alpha order when bgra is set.
TextAtlas::SheetLoader engineFontSheets(bool bgra);
