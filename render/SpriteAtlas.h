#pragma once

#include "foundation/Rect.h"
#include "render/GpuCacheDevice.h"
#include "render/QuadBatch.h"
#include "render/SpritePixelSource.h"
#include "render/SpriteSlots.h"

#include <cstdint>
#include <vector>

// How the atlas splits its cells into square pages for a device's maximum texture size. Every
// layout holds SpriteAtlas::capacity cells.
struct AtlasLayout
{
	std::int32_t pageCount;
	std::int32_t pageSize;
	std::int32_t cellsPerPage;
};
AtlasLayout chooseAtlasLayout(std::int32_t maxTextureSize);

// The Sprite Manager of the GPU back ends: recently drawn 32 x 32 sprites in a few large atlas
// textures, so that a frame of sprites samples few textures. Each slot of the shared sprite slots
// is one cell; since a slot drawn in the current frame is never taken, no cell is written while a
// queued quad may still sample it.
class SpriteAtlas
{
public:
	static constexpr std::int32_t capacity = 16384;
	static constexpr std::int32_t cellSize = 32;

	// The engine name prefixes the fatal messages; sprites are made as the budget allows. Nothing is
	// created until the first empty.
	SpriteAtlas(GpuCacheDevice& device, QuadBatch& batch, const char* engineName, MakingBudget& budget,
		SpritePixelSource source);
	~SpriteAtlas();
	SpriteAtlas(const SpriteAtlas&) = delete;
	SpriteAtlas& operator=(const SpriteAtlas&) = delete;

	// Forgets every sprite, as the sprites are loaded anew. The pages stay, their cells free: a cell
	// is written whole before any quad samples it, as at any other time a new sprite takes the cell of
	// one that went. Only where there are none for the device's maximum texture size (at least 1024),
	// the first time and after release, are they made, cleared to transparent black: making and
	// clearing 64 MB of pages held the frame that loaded the sprites for a third of a second and more.
	// A page the device cannot make is fatal.
	void empty(std::int32_t maxTextureSize);
	// Deletes the pages and forgets every sprite; back ends call it while their device still lives.
	void release();
	void beginFrame();
	const SpriteSlots& getSlots() const { return m_slots; }
	// The pages made since the atlas was built.
	std::int32_t pagesMade() const { return m_pagesMade; }

	// Draw the src part (sprite pixels) of a sprite scaled into dst, as SpriteSlots::obtain allows.
	void drawSprite(std::uint32_t spriteId, const Rect& dst, const Rect& src);
	void drawColoredSprite(std::uint32_t baseId, std::uint32_t maskId, const OutfitColouring& colouring,
		const Rect& dst, const Rect& src);

private:
	struct Cell
	{
		std::int32_t page;
		std::int32_t x;
		std::int32_t y;
	};

	void draw(const SpriteRequest& request, const Rect& dst, const Rect& src);
	// Slots fill page 0 row by row, then page 1, and so on.
	Cell cellOf(std::int32_t slot) const;
	bool writeCell(std::int32_t slot, const std::uint8_t* pixels);

	GpuCacheDevice& m_device;
	QuadBatch& m_batch;
	const char* m_engineName;
	SpriteSlots m_slots;
	AtlasLayout m_layout = {};
	float m_inversePageSize = 0.0f;
	std::vector<TextureHandle> m_pages;
	std::int32_t m_pagesMade = 0;
};
