#pragma once

#include "foundation/MixedHash.h"
#include "foundation/Rect.h"
#include "render/GpuCacheDevice.h"
#include "render/KeyRingQueue.h"
#include "render/QuadBatch.h"
#include "render/SpritePixelSource.h"

#include <cstdint>
#include <tsl/robin_map.h>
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

// Where a cached sprite lives: the pixel position of its cell in an atlas page, and whether the
// device took its pixels (a cell it refused is drawn from only once a later write succeeds).
struct SpriteSlot
{
	std::int32_t x;
	std::int32_t y;
	std::uint32_t page;
	std::uint32_t lastUsedFrame;
	bool written;
};

// The Sprite Manager of the GPU back ends: recently drawn 32 x 32 sprites in a few large atlas
// textures, so that a frame of sprites samples few textures. Sprites are keyed by sprite key; when
// every cell is taken the oldest key gives up its cell, but never one drawn in the current frame
// (its quads may still wait in the batch) until a frame has looked at a full cache's worth of keys;
// after that each eviction flushes the batch first.
class SpriteAtlas
{
public:
	static constexpr std::int32_t capacity = 16384;
	static constexpr std::int32_t cellSize = 32;

	// The engine name prefixes the fatal messages. Nothing is created until rebuild.
	SpriteAtlas(GpuCacheDevice& device, QuadBatch& batch, const char* engineName, SpritePixelSource source);
	~SpriteAtlas();
	SpriteAtlas(const SpriteAtlas&) = delete;
	SpriteAtlas& operator=(const SpriteAtlas&) = delete;

	// Forgets every sprite and makes the pages anew, cleared to transparent black, for the
	// device's maximum texture size (at least 1024). A page the device cannot make is fatal.
	void rebuild(std::int32_t maxTextureSize);
	// Deletes the pages and forgets every sprite; back ends call it while their device still lives.
	void release();
	void beginFrame();

	// Draw the src part (sprite pixels) of a sprite scaled into dst. An id above the sprite count,
	// or a sprite whose pixels cannot be had, draws nothing and caches nothing.
	void drawSprite(std::uint32_t spriteId, const Rect& dst, const Rect& src);
	void drawColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors, const Rect& dst,
		const Rect& src);

private:
	typedef tsl::robin_map<std::uint64_t, SpriteSlot, MixedHash>::iterator SlotIterator;

	void draw(std::uint64_t key, std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors, bool colored,
		const Rect& dst, const Rect& src);
	bool cacheSprite(std::uint64_t key, std::uint8_t* pixels, SpriteSlot& slot);
	SlotIterator findVictim();

	GpuCacheDevice& m_device;
	QuadBatch& m_batch;
	const char* m_engineName;
	SpritePixelSource m_source;
	tsl::robin_map<std::uint64_t, SpriteSlot, MixedHash> m_slots;
	KeyRingQueue<std::uint64_t, capacity> m_keys;
	AtlasLayout m_layout = {};
	float m_inversePageSize = 0.0f;
	std::vector<TextureHandle> m_pages;
	std::uint32_t m_frame = 0;
	std::int32_t m_evictions = 0;
};
