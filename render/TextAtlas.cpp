#include "render/TextAtlas.h"

#include "render/KeptTextKey.h"
#include "render/PictureTable.h"
#include "render/SpriteAtlas.h"

#include <cstring>

namespace
{
const VertexColor OPAQUE_WHITE = {255, 255, 255, 255};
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

void TextAtlas::rebuild(std::int32_t maxTextureSize)
{
	release();
	// As large as the sprite atlas's pages: texts one after another in different pages are draws
	// of their own on a back end that binds one texture a draw, and a software rasterizer pays
	// more for each draw than for the pixels of a line of text.
	m_pageSize = chooseAtlasLayout(maxTextureSize).pageSize;
	m_inversePageSize = 1.0f / float(m_pageSize);
	m_maxPages = m_maxBytes / (std::size_t(m_pageSize) * std::size_t(m_pageSize) * 4);
	// Made now rather than when the first text comes into view: a driver may take long to make a
	// page. One it cannot make now is tried again as texts need it.
	if(m_maxPages > 0)
		makePage();
}

void TextAtlas::release()
{
	for(const Page& page : m_pages)
		m_device.deleteCacheTexture(page.texture);
	m_pages.clear();
	m_maxPages = 0;
	m_texts.clear();
	m_refused.clear();
	m_sheets.clear();
}

void TextAtlas::beginFrame()
{
	for(auto kept = m_texts.begin(); kept != m_texts.end();)
	{
		if(kept->second.lastFrame == m_frame)
		{
			++kept;
			continue;
		}
		if(kept->second.page >= 0)
			m_pages[std::size_t(kept->second.page)].room.give(kept->second.region);
		kept = m_texts.erase(kept);
	}
	m_refused.beginFrame(m_frame);
	++m_frame;
}

bool TextAtlas::draw(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text, std::size_t begin,
	std::size_t end, std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::int16_t* glyphX,
	const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight)
{
	if(m_maxPages == 0)
		return false;
	makeKeptTextKey(m_key, sheet, text, begin, end, r, g, b, glyphX, glyphY, glyphWidth, glyphHeight);
	auto kept = m_texts.find(m_key);
	if(kept != m_texts.end())
	{
		kept->second.lastFrame = m_frame;
		drawEntry(kept->second, x, y);
		return true;
	}
	if(m_refused.contains(m_key, m_frame))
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
	// An image costs its whole rectangle to make, however few glyphs it has: a larger one would
	// hold up the frame that makes it.
	if(!measureTextImage(font, text, begin, end, glyphX, glyphY, glyphWidth, glyphHeight, box) ||
		box.w > m_pageSize || box.h > m_pageSize || std::int64_t(box.w) * std::int64_t(box.h) > MAX_IMAGE_PIXELS)
		return refuse();
	Entry entry = {-1, Rect(), box.x, box.y, m_frame};
	if(box.w > 0)
	{
		entry.page = findRoom(box.w, box.h, entry.region);
		if(entry.page < 0)
			return false;
		const bool made = makeTextImage(font, text, begin, end, r, g, b, glyphX, glyphY, glyphWidth, glyphHeight,
			ColorProduct::Rounded, box, m_scratch, m_image);
		if(!made || !writeImage(entry))
		{
			m_pages[std::size_t(entry.page)].room.give(entry.region);
			// An upload the device could not take now may succeed in a later frame.
			return made ? false : refuse();
		}
	}
	drawEntry(m_texts.emplace(m_key, entry).first->second, x, y);
	return true;
}

bool TextAtlas::refuse()
{
	m_refused.add(m_key, m_frame);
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
	if(m_pages.size() == m_maxPages || !makePage())
		return -1;
	return m_pages.back().room.take(width, height, region) ? std::int32_t(m_pages.size() - 1) : -1;
}

bool TextAtlas::makePage()
{
	// Its texels stay undefined until written: a text's whole rectangle is written before any
	// quad samples it.
	TextureHandle texture = m_device.createCacheTexture(m_pageSize, m_pageSize);
	if(!texture)
		return false;
	m_pages.push_back({texture, ShelfPacker(m_pageSize, m_pageSize)});
	return true;
}

bool TextAtlas::writeImage(const Entry& entry)
{
	unpackTextImage(m_image, m_texels);
	return m_device.uploadTexels(m_pages[std::size_t(entry.page)].texture, entry.region.x, entry.region.y,
		entry.region.w, entry.region.h, reinterpret_cast<const std::uint8_t*>(m_texels.data()));
}

void TextAtlas::drawEntry(const Entry& entry, std::int32_t x, std::int32_t y)
{
	if(entry.page < 0)
		return;
	const Rect& region = entry.region;
	const float left = float(x) + float(entry.left);
	const float top = float(y) + float(entry.top);
	m_batch.addRectangle(m_pages[std::size_t(entry.page)].texture, left, top, left + float(region.w),
		top + float(region.h), float(region.x) * m_inversePageSize, float(region.y) * m_inversePageSize,
		float(region.x + region.w) * m_inversePageSize, float(region.y + region.h) * m_inversePageSize, OPAQUE_WHITE);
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
