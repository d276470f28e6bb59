#include "render/SpriteAtlas.h"

#include "render/SurfaceFailure.h"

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

SpriteAtlas::SpriteAtlas(GpuCacheDevice& device, QuadBatch& batch, const char* engineName, MakingBudget& budget,
	SpritePixelSource source) :
	m_device(device), m_batch(batch), m_engineName(engineName),
	m_slots(capacity, budget, std::move(source),
		[this](std::int32_t slot, const std::uint8_t* pixels, MakingBudget::Maker) { return writeCell(slot, pixels); })
{
}

SpriteAtlas::~SpriteAtlas()
{
	release();
}

void SpriteAtlas::empty(std::int32_t maxTextureSize)
{
	// Queued quads may sample the cells about to be freed, or the pages about to go.
	m_batch.flush();
	m_slots.clear();
	const AtlasLayout layout = chooseAtlasLayout(maxTextureSize);
	if(layout.pageSize == m_layout.pageSize && std::int32_t(m_pages.size()) == layout.pageCount)
		return;
	release();
	m_layout = layout;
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
		++m_pagesMade;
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
}

void SpriteAtlas::beginFrame()
{
	m_slots.beginFrame();
}

void SpriteAtlas::drawSprite(std::uint32_t spriteId, const Rect& dst, const Rect& src)
{
	draw(SpriteRequest::plain(spriteId), dst, src);
}

void SpriteAtlas::drawColoredSprite(std::uint32_t baseId, std::uint32_t maskId, const OutfitColouring& colouring,
	const Rect& dst, const Rect& src)
{
	draw(SpriteRequest::coloredSprite(baseId, maskId, colouring), dst, src);
}

void SpriteAtlas::draw(const SpriteRequest& request, const Rect& dst, const Rect& src)
{
	std::int32_t slot = m_slots.obtain(request);
	if(slot < 0)
		return;
	Cell cell = cellOf(slot);
	float u = float(cell.x) + float(src.x);
	float v = float(cell.y) + float(src.y);
	m_batch.addRectangle(m_pages[std::size_t(cell.page)], float(dst.x), float(dst.y), float(dst.x) + float(dst.w),
		float(dst.y) + float(dst.h), u * m_inversePageSize, v * m_inversePageSize, (u + float(src.w)) * m_inversePageSize,
		(v + float(src.h)) * m_inversePageSize, opaqueWhite);
}

SpriteAtlas::Cell SpriteAtlas::cellOf(std::int32_t slot) const
{
	std::int32_t offset = slot % m_layout.cellsPerPage * cellSize;
	return {slot / m_layout.cellsPerPage, offset % m_layout.pageSize, offset / m_layout.pageSize * cellSize};
}

bool SpriteAtlas::writeCell(std::int32_t slot, const std::uint8_t* pixels)
{
	// Before the first empty, or after a page could not be made, the slot's page may be missing;
	// a cell the device refuses is given up too, so that no later draw shows what it held before.
	if(m_layout.cellsPerPage == 0)
		return false;
	Cell cell = cellOf(slot);
	if(cell.page >= std::int32_t(m_pages.size()))
		return false;
	return m_device.uploadTexels(m_pages[std::size_t(cell.page)], cell.x, cell.y, cellSize, cellSize, pixels);
}
