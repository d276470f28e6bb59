#pragma once

#include "foundation/Rect.h"
#include "render/GpuCacheDevice.h"
#include "render/KeptTextTable.h"
#include "render/MakingBudget.h"
#include "render/QuadBatch.h"
#include "render/RefusedTexts.h"
#include "render/ShelfPacker.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The texts the GPU back ends keep drawn (Surface::drawKeptText): each is drawn once into a
// rectangle of a texture page and from then on drawn as one quad, wherever it moves, until it
// changes or leaves. A text is found by its bytes, font sheet and glyph tables, and for a text that
// keeps its colours (keepsItsColours) its base colour: any other keeps its glyphs' own colours and
// takes its colour from the quad's, as its glyphs would. A text not drawn in a frame goes when the
// next frame begins, so its rectangle is only ever taken by a later frame's text: no rectangle is
// written while a quad of its frame may still sample it. No page is made before the first text is
// kept: the first is FIRST_PAGE texels across, each later one as large as the sprite atlas's pages,
// and all together within the byte bound; they stay, emptied or not, until the atlas is released.
// Few pages matter: texts one after another in different pages are draws of their own on a back end
// that binds one texture a draw, and a software rasterizer pays more for each draw than for the
// pixels of a line of text. A text taller or wider than the largest page, one whose image alone is larger
// than MAX_IMAGE_PIXELS, one no page has room for and one past the frame's making budget is not
// kept: its caller draws it glyph by glyph, as it looks until a later frame makes it. One that can
// never be kept is tried once while it stays in view, so that it takes no frame's making from the
// texts behind it.
class TextAtlas
{
public:
	// As much as three pages of 4096 x 4096 texels: a thousand speech bubbles of 230 characters and a
	// thousand floating texts of 200 digits take two of them.
	static constexpr std::size_t MAX_BYTES = std::size_t(192) << 20;
	// The side of the first page, 4 MB.
	static constexpr std::int32_t FIRST_PAGE = 1024;
	// The most pixels of one text's image, about 10 ms of drawing and writing it on one core.
	static constexpr std::int64_t MAX_IMAGE_PIXELS = std::int64_t(2) << 20;

	// A new image of the font sheet (4 bytes a pixel with alpha, in the device's byte order), which
	// the atlas frees; null when it cannot be had.
	typedef std::function<SDL_Surface*(std::uint16_t sheet)> SheetLoader;

	// Texts are made as the budget allows. Nothing is kept until the first empty.
	TextAtlas(GpuCacheDevice& device, QuadBatch& batch, MakingBudget& budget, SheetLoader loadSheet,
		std::size_t maxBytes = MAX_BYTES);
	~TextAtlas();
	TextAtlas(const TextAtlas&) = delete;
	TextAtlas& operator=(const TextAtlas&) = delete;

	// Forgets every text; the pages stay, all their room free, as the sprite atlas's do. Pages made
	// from now on are at most as large as the sprite atlas's pages for the device's maximum texture
	// size. Queued quads must have been drawn.
	void empty(std::int32_t maxTextureSize);
	// Forgets every text and deletes the pages; nothing is kept until it is emptied again. Back ends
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
	std::size_t bytes() const { return m_bytes; }
	// The images made so far.
	std::uint64_t made() const { return m_made; }
	// The pages made since the atlas was built.
	std::int32_t pagesMade() const { return m_pagesMade; }

private:
	struct Page
	{
		TextureHandle texture;
		std::int32_t side;
		float inverseSide;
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
	};

	SDL_Surface* sheetImage(std::uint16_t sheet);
	// Room for a width x height image in a page, in a new page when none has room and the bound
	// allows one; -1 when there is none.
	std::int32_t findRoom(std::int32_t width, std::int32_t height, Rect& region);
	// A new page with room for a width x height image; false when the bound or the device allows none.
	bool makePage(std::int32_t width, std::int32_t height);
	// Remembers that the text looked up can never be kept; false.
	bool refuse();
	void drawEntry(const Entry& entry, std::int32_t x, std::int32_t y, VertexColor color);

	GpuCacheDevice& m_device;
	QuadBatch& m_batch;
	MakingBudget& m_budget;
	SheetLoader m_loadSheet;
	const std::size_t m_maxBytes;
	// The side of the largest page; 0 until rebuilt.
	std::int32_t m_largestPage = 0;
	std::size_t m_bytes = 0;
	std::uint64_t m_made = 0;
	std::int32_t m_pagesMade = 0;
	std::vector<Page> m_pages;
	std::unordered_map<std::uint16_t, std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>> m_sheets;
	KeptTextTable<Entry> m_texts;
	RefusedTexts m_refused;
	// Reused from one text to the next: the key looked up and the texels on their way to the page.
	std::string m_key;
	std::vector<std::uint32_t> m_texels;
};

// Loads font sheets from the engine's picture file, in blue-green-red-alpha order when bgra is set.
TextAtlas::SheetLoader engineFontSheets(bool bgra);
