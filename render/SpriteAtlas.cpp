#include "render/SpriteAtlas.h"

#include "render/SpriteKey.h"
#include "render/SurfaceFailure.h"

#include <SDL.h>

namespace
{
const VertexColor opaqueWhite = {255, 255, 255, 255};
}

AtlasLayout chooseAtlasLayout(std::int32_t maxTextureSize)
{
	std::int32_t pageSize = maxTextureSize >= 4096 ? 4096 : maxTextureSize >= 2048 ? 2048 : 1024;
	std::int32_t cellsPerRow = pageSize / SpriteAtlas::cellSize;
	std::int32_t cellsPerPage = cellsPerRow * cellsPerRow;
	return {SpriteAtlas::capacity / cellsPerPage, pageSize, cellsPerPage};
}

SpriteAtlas::SpriteAtlas(GpuCacheDevice& device, QuadBatch& batch, const char* engineName, SpritePixelSource source) :
	m_device(device), m_batch(batch), m_engineName(engineName), m_source(std::move(source))
{
	m_slots.reserve(capacity);
}

SpriteAtlas::~SpriteAtlas()
{
	release();
}

void SpriteAtlas::rebuild(std::int32_t maxTextureSize)
{
	// Queued quads may sample the pages about to go.
	m_batch.flush();
	release();
	m_layout = chooseAtlasLayout(maxTextureSize);
	m_inversePageSize = 1.0f / float(m_layout.pageSize);

	// A new texture holds whatever the driver left in that memory; cleared, a texture coordinate
	// that strays past its cell shows transparency, never garbage.
	std::vector<std::uint8_t> clearRows(std::size_t(m_layout.pageSize) * cellSize * 4, 0);
	for(std::int32_t page = 0; page < m_layout.pageCount; ++page)
	{
		TextureHandle texture = m_device.createCacheTexture(m_layout.pageSize, m_layout.pageSize);
		if(!texture)
		{
			failSurface(m_engineName, "Out of video memory.");
			return;
		}
		m_pages.push_back(texture);
		for(std::int32_t y = 0; y < m_layout.pageSize; y += cellSize)
			m_device.uploadTexels(texture, 0, y, m_layout.pageSize, cellSize, clearRows.data());
	}
}

void SpriteAtlas::release()
{
	for(TextureHandle page : m_pages)
		m_device.deleteCacheTexture(page);
	m_pages.clear();
	m_slots.clear();
	m_keys.clear();
}

void SpriteAtlas::beginFrame()
{
	m_evictions = 0;
	++m_frame;
}

void SpriteAtlas::drawSprite(std::uint32_t spriteId, const Rect& dst, const Rect& src)
{
	if(spriteId > m_source.spriteCount())
		return;
	draw(spriteKey(spriteId), spriteId, 0, 0, false, dst, src);
}

void SpriteAtlas::drawColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors,
	const Rect& dst, const Rect& src)
{
	std::uint32_t spriteCount = m_source.spriteCount();
	if(baseId > spriteCount || maskId > spriteCount)
		return;
	draw(coloredSpriteKey(baseId, outfitColors), baseId, maskId, outfitColors, true, dst, src);
}

void SpriteAtlas::draw(std::uint64_t key, std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors,
	bool colored, const Rect& dst, const Rect& src)
{
	SpriteSlot slot;
	SlotIterator found = m_slots.find(key);
	if(found != m_slots.end())
	{
		found.value().lastUsedFrame = m_frame;
		// Only the front key is refreshed: moving a key from the middle of the ring is not
		// possible, so eviction order is insertion order refreshed at the front.
		if(!m_keys.empty() && m_keys.front() == key)
		{
			m_keys.pop();
			m_keys.push(key);
		}
		// A cell the device refused to write shows what was there before: it is written again.
		if(!found->second.written)
		{
			std::uint8_t* pixels =
				colored ? m_source.loadColoredSprite(baseId, maskId, outfitColors) : m_source.loadSprite(baseId);
			if(pixels)
				found.value().written = m_device.uploadTexels(m_pages[found->second.page], found->second.x,
					found->second.y, cellSize, cellSize, pixels);
			SDL_free(pixels);
		}
		slot = found->second;
	}
	else
	{
		// The pixels come first: a sprite that cannot be had takes no cell, so no later draw of it
		// shows a cell that was never written.
		std::uint8_t* pixels =
			colored ? m_source.loadColoredSprite(baseId, maskId, outfitColors) : m_source.loadSprite(baseId);
		if(!pixels)
			return;
		bool cached = cacheSprite(key, pixels, slot);
		SDL_free(pixels);
		if(!cached)
			return;
	}
	if(!slot.written)
		return;

	TextureHandle page = m_pages[slot.page];
	float u = float(slot.x) + float(src.x);
	float v = float(slot.y) + float(src.y);
	m_batch.addRectangle(page, float(dst.x), float(dst.y), float(dst.x) + float(dst.w), float(dst.y) + float(dst.h),
		u * m_inversePageSize, v * m_inversePageSize, (u + float(src.w)) * m_inversePageSize,
		(v + float(src.h)) * m_inversePageSize, opaqueWhite);
}

bool SpriteAtlas::cacheSprite(std::uint64_t key, std::uint8_t* pixels, SpriteSlot& slot)
{
	// Before the first rebuild, or after a page could not be made, there may be no page to hold it.
	if(m_pages.empty())
		return false;
	if(m_slots.size() < std::size_t(capacity))
	{
		// Cells fill page 0 row by row, then page 1, and so on.
		std::int32_t cell = std::int32_t(m_slots.size());
		std::int32_t page = cell / m_layout.cellsPerPage;
		if(page >= std::int32_t(m_pages.size()))
			return false;
		std::int32_t offset = cell % m_layout.cellsPerPage * cellSize;
		slot = {offset % m_layout.pageSize, offset / m_layout.pageSize * cellSize, std::uint32_t(page), m_frame, false};
	}
	else
	{
		SlotIterator victim = findVictim();
		if(victim == m_slots.end())
			return false;
		slot = victim->second;
		slot.lastUsedFrame = m_frame;
		m_slots.erase(victim);
	}
	slot.written = m_device.uploadTexels(m_pages[slot.page], slot.x, slot.y, cellSize, cellSize, pixels);
	m_slots.emplace(key, slot);
	m_keys.push(key);
	return true;
}

SpriteAtlas::SlotIterator SpriteAtlas::findVictim()
{
	for(;;)
	{
		// The search for a sprite not drawn this frame is bounded: once a frame has looked at a
		// full ring of keys, every later miss takes the oldest key and flushes the batch before
		// its cell is overwritten.
		bool forced = ++m_evictions > capacity - 1;
		if(forced)
			m_batch.flush();
		SlotIterator oldest = m_keys.empty() ? m_slots.end() : m_slots.find(m_keys.front());
		if(oldest == m_slots.end())
		{
			failSurface(m_engineName, "Sprite Manager failure.");
			return m_slots.end();
		}
		m_keys.pop();
		if(forced || oldest->second.lastUsedFrame != m_frame)
			return oldest;
		m_keys.push(oldest->first);
	}
}
