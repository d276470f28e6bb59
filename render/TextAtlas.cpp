#include "render/TextAtlas.h"

#include "render/KeptTextKey.h"
#include "render/PictureTable.h"
#include "render/SpriteAtlas.h"
#include "render/TextTexels.h"

#include <algorithm>
#include <cstring>

namespace
{
const VertexColor OPAQUE_WHITE = {255, 255, 255, 255};

std::size_t pageBytes(std::int32_t side)
{
	return std::size_t(side) * std::size_t(side) * 4;
}
}

TextAtlas::TextAtlas(GpuCacheDevice& device, QuadBatch& batch, MakingBudget& budget, SheetLoader loadSheet,
	std::size_t maxBytes) :
	m_device(device), m_batch(batch), m_budget(budget), m_loadSheet(std::move(loadSheet)), m_maxBytes(maxBytes)
{
}

TextAtlas::~TextAtlas()
{
	release();
}

void TextAtlas::empty(std::int32_t maxTextureSize)
{
	const std::int32_t largestPage = chooseAtlasLayout(maxTextureSize).pageSize;
	if(largestPage != m_largestPage)
		release();
	m_largestPage = largestPage;
	for(Page& page : m_pages)
		page.room = ShelfPacker(page.side, page.side);
	m_texts.clear();
	m_refused.clear();
}

void TextAtlas::release()
{
	for(const Page& page : m_pages)
		m_device.deleteCacheTexture(page.texture);
	m_pages.clear();
	m_bytes = 0;
	m_largestPage = 0;
	m_texts.clear();
	m_refused.clear();
	m_sheets.clear();
}

void TextAtlas::beginFrame()
{
	m_refused.beginFrame(m_texts.frame());
	m_texts.beginFrame([](const Entry&) { return std::size_t(0); },
		[this](const Entry& gone) {
			if(gone.page >= 0)
				m_pages[std::size_t(gone.page)].room.give(gone.region);
		});
}

bool TextAtlas::draw(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text, std::size_t begin,
	std::size_t end, std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::int16_t* glyphX,
	const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight)
{
	if(m_largestPage == 0)
		return false;
	const bool keepsColours =
		makeKeptTextKey(m_key, sheet, text, begin, end, r, g, b, glyphX, glyphY, glyphWidth, glyphHeight);
	const VertexColor color = {r, g, b, 255};
	const VertexColor quadColor = keepsColours ? OPAQUE_WHITE : color;
	if(const Entry* kept = m_texts.find(m_key))
	{
		drawEntry(*kept, x, y, quadColor);
		return true;
	}
	if(m_refused.contains(m_key, m_texts.frame()))
		return false;

	// Measured before it is drawn, so that a text with no room, or waiting for a later frame's
	// making, costs no drawing.
	if(!m_budget.allows(MakingBudget::TEXTS))
		return false;
	MakingBudget::Making making(m_budget, MakingBudget::TEXTS, end - begin);
	SDL_Surface* font = sheetImage(sheet);
	if(!font)
		return false;
	Rect box;
	// An image costs its whole rectangle to make and write, however few glyphs it has: a larger one
	// would hold up the frame that makes it.
	if(!measureTextTexels(font, text, begin, end, glyphX, glyphY, glyphWidth, glyphHeight, box) ||
		box.w > m_largestPage || box.h > m_largestPage ||
		std::int64_t(box.w) * std::int64_t(box.h) > MAX_IMAGE_PIXELS)
		return refuse();
	Entry entry = {-1, Rect(), box.x, box.y};
	if(box.w > 0)
	{
		entry.page = findRoom(box.w, box.h, entry.region);
		if(entry.page < 0)
			return false;
		drawTextTexels(font, text, begin, end, keepsColours ? color : OPAQUE_WHITE, glyphX, glyphY, glyphWidth,
			glyphHeight, box, m_texels);
		const Page& page = m_pages[std::size_t(entry.page)];
		// An upload the device could not take now may succeed in a later frame.
		if(!m_device.uploadTexels(page.texture, entry.region.x, entry.region.y, entry.region.w, entry.region.h,
			   reinterpret_cast<const std::uint8_t*>(m_texels.data())))
		{
			m_pages[std::size_t(entry.page)].room.give(entry.region);
			return false;
		}
		++m_made;
	}
	Entry& kept = m_texts.add(m_key);
	kept = entry;
	drawEntry(kept, x, y, quadColor);
	return true;
}

bool TextAtlas::refuse()
{
	m_refused.add(m_key, m_texts.frame());
	return false;
}

SDL_Surface* TextAtlas::sheetImage(std::uint16_t sheet)
{
	auto found = m_sheets.find(sheet);
	// A sheet that cannot be had is not asked for again in every draw.
	if(found == m_sheets.end())
		found = m_sheets.emplace(sheet, std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>(m_loadSheet(sheet),
											 SDL_FreeSurface))
					.first;
	return found->second.get();
}

std::int32_t TextAtlas::findRoom(std::int32_t width, std::int32_t height, Rect& region)
{
	for(std::size_t page = 0; page < m_pages.size(); ++page)
		if(m_pages[page].room.take(width, height, region))
			return std::int32_t(page);
	if(!makePage(width, height))
		return -1;
	return m_pages.back().room.take(width, height, region) ? std::int32_t(m_pages.size() - 1) : -1;
}

bool TextAtlas::makePage(std::int32_t width, std::int32_t height)
{
	// The first small, for the few texts of a quiet screen; the later ones as large as a page may be
	// (pages between them made a flood of texts slower: more pages made, texts in more of them), and
	// each as wide as the text needs and no wider than the bytes left allow.
	const std::int32_t needed = std::max(width, height);
	// A page is made only where the bytes held with it are within the bound, not while the bytes
	// held before it are: a 4096 page at 132 MB would hold 196.
	auto fits = [this](std::int32_t pageSide) { return m_bytes + pageBytes(pageSide) <= m_maxBytes; };
	std::int32_t side = m_pages.empty() ? FIRST_PAGE : m_largestPage;
	while(side < needed && side < m_largestPage)
		side *= 2;
	while(side > FIRST_PAGE && side / 2 >= needed && !fits(side))
		side /= 2;
	if(side < needed || !fits(side))
		return false;
	// Its texels stay undefined until written: a text's whole rectangle is written before any
	// quad samples it.
	TextureHandle texture = m_device.createCacheTexture(side, side);
	if(!texture)
		return false;
	m_pages.push_back({texture, side, 1.0f / float(side), ShelfPacker(side, side)});
	m_bytes += pageBytes(side);
	++m_pagesMade;
	return true;
}

void TextAtlas::drawEntry(const Entry& entry, std::int32_t x, std::int32_t y, VertexColor color)
{
	if(entry.page < 0)
		return;
	const Page& page = m_pages[std::size_t(entry.page)];
	const Rect& region = entry.region;
	const float left = float(x) + float(entry.left);
	const float top = float(y) + float(entry.top);
	m_batch.addRectangle(page.texture, left, top, left + float(region.w), top + float(region.h),
		float(region.x) * page.inverseSide, float(region.y) * page.inverseSide,
		float(region.x + region.w) * page.inverseSide, float(region.y + region.h) * page.inverseSide, color);
}

TextAtlas::SheetLoader engineFontSheets(bool bgra)
{
	return [bgra](std::uint16_t sheet) {
		SDL_Surface* image = nullptr;
		makeFromPicture(sheet, bgra, [&](std::int32_t width, std::int32_t height, const std::uint8_t* pixels) {
			image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
				bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32);
			if(!image)
				return false;
			const std::size_t rowBytes = std::size_t(width) * 4;
			for(std::int32_t row = 0; row < height; ++row)
				std::memcpy(static_cast<std::uint8_t*>(image->pixels) + std::size_t(row) * std::size_t(image->pitch),
					pixels + std::size_t(row) * rowBytes, rowBytes);
			return true;
		});
		return image;
	};
}
