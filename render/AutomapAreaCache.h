#pragma once

#include "foundation/MixedHash.h"
#include "foundation/Rect.h"
#include "render/GpuCacheDevice.h"
#include "render/KeyRingQueue.h"
#include "render/QuadBatch.h"

#include <cstdint>
#include <tsl/robin_map.h>
#include <memory>
#include <vector>

// The images of the last automap areas drawn, one 256 x 256 texture per area key, shared by the
// GPU back ends. A new key beyond the sixteenth takes over the texture of the oldest queued key.
class AutomapAreaCache
{
public:
	static constexpr std::int32_t capacity = 16;
	static constexpr std::int32_t areaSize = 256;

	// bgra: the device's texels are blue, green, red, alpha rather than red, green, blue, alpha.
	AutomapAreaCache(GpuCacheDevice& device, QuadBatch& batch, const char* engineName, bool bgra);
	~AutomapAreaCache();
	AutomapAreaCache(const AutomapAreaCache&) = delete;
	AutomapAreaCache& operator=(const AutomapAreaCache&) = delete;

	// Deletes every texture and forgets every area; back ends call it while their device still
	// lives.
	void release();
	// Forgets every area, as their images were lost; the textures stay for the areas drawn next.
	void empty();

	// Draws the src part of the area scaled into dst. The image is built from the colour indices
	// (column by column: x * 256 + y) when the key is new or dirty is set. Dirty is cleared once the
	// image is on the device; when it could not be written, dirty is set so that the next draw
	// tries again, and nothing is drawn. When no texture can be had nothing is drawn and dirty is
	// left alone.
	void draw(std::int32_t areaKey, bool& dirty, const std::uint8_t* pixels, const Rect& dst, const Rect& src);

private:
	TextureHandle acquireTexture(std::int32_t areaKey);
	bool upload(TextureHandle texture, const std::uint8_t* pixels);

	GpuCacheDevice& m_device;
	QuadBatch& m_batch;
	const char* m_engineName;
	bool m_bgra;
	tsl::robin_map<std::int32_t, TextureHandle, MixedHash> m_textures;
	// Textures of areas forgotten, taken before a new one is made.
	std::vector<TextureHandle> m_spare;
	KeyRingQueue<std::int32_t, capacity> m_keys;
	// The expanded image on its way to a texture, made on first use.
	std::unique_ptr<std::uint8_t[]> m_image;
};
