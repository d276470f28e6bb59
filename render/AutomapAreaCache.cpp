/*
 * Keeps expanded automap areas in textures and queues a quad for each area drawn. A draw finds its
 * key in the map or takes a texture from the spares, from the oldest key of a full cache or from
 * the device, in that order, and uploads the picture if needed. The key queue holds the eviction
 * order of the map's entries, so the two must change together.
 */
#include "render/AutomapAreaCache.h"

#include "foundation/ColorHelpers.h"
#include "render/SurfaceFailure.h"

#include <new>

AutomapAreaCache::AutomapAreaCache(GpuCacheDevice& device, QuadBatch& batch, const char* engineName, bool bgra) :
	m_device(device), m_batch(batch), m_engineName(engineName), m_bgra(bgra)
{
	m_textures.reserve(capacity);
}

AutomapAreaCache::~AutomapAreaCache()
{
	release();
}

void AutomapAreaCache::release()
{
	// Moves the textures in use to the spares, so that the one loop deletes them all.
	empty();
	for(const TextureHandle texture : m_spare)
		m_device.deleteCacheTexture(texture);
	m_spare.clear();
}

void AutomapAreaCache::empty()
{
	for(const auto& entry : m_textures)
		m_spare.push_back(entry.second);
	m_textures.clear();
	m_keys.clear();
}

void AutomapAreaCache::draw(std::int32_t areaKey, bool& dirty, const std::uint8_t* pixels, const Rect& dst,
	const Rect& src)
{
	TextureHandle texture;
	auto found = m_textures.find(areaKey);
	if(found != m_textures.end())
	{
		texture = found->second;
		// Only the front key moves back when drawn: with A, B, C queued, drawing A gives B, C, A,
		// while drawing B changes nothing.
		if(!m_keys.empty() && m_keys.front() == areaKey)
		{
			m_keys.pop();
			m_keys.push(areaKey);
		}
		if(dirty)
			dirty = !upload(texture, pixels);
	}
	else
	{
		texture = acquireTexture(areaKey);
		if(!texture)
			return;
		dirty = !upload(texture, pixels);
	}
	// A texture whose image could not be written shows another area, or nothing yet.
	if(dirty)
		return;

	// Turns pixels into texture coordinates: a src.x of 64 with a width of 128 spans 0.25 to 0.75.
	const float inverseSize = 1.0f / float(areaSize);
	m_batch.addRectangle(texture, float(dst.x), float(dst.y), float(dst.x) + float(dst.w), float(dst.y) + float(dst.h),
		float(src.x) * inverseSize, float(src.y) * inverseSize, (float(src.x) + float(src.w)) * inverseSize,
		(float(src.y) + float(src.h)) * inverseSize, {255, 255, 255, 255});
}

TextureHandle AutomapAreaCache::acquireTexture(std::int32_t areaKey)
{
	TextureHandle texture;
	if(!m_spare.empty())
	{
		texture = m_spare.back();
		m_spare.pop_back();
	}
	else if(m_textures.size() >= std::size_t(capacity))
	{
		auto oldest = m_keys.empty() ? m_textures.end() : m_textures.find(m_keys.front());
		if(oldest == m_textures.end())
		{
			failSurface(m_engineName, "Sprite Manager failure.");
			return 0;
		}
		texture = oldest->second;
		m_textures.erase(oldest);
		m_keys.pop();
		// Queued quads may still sample the old area's image.
		m_batch.flush();
	}
	else
	{
		texture = m_device.createCacheTexture(areaSize, areaSize);
		if(!texture)
			return 0;
	}
	// Entered before the upload: if that fails, the next draw finds the key and, with dirty set,
	// tries again.
	m_textures.emplace(areaKey, texture);
	m_keys.push(areaKey);
	return texture;
}

bool AutomapAreaCache::upload(TextureHandle texture, const std::uint8_t* pixels)
{
	if(!m_image)
		m_image.reset(new(std::nothrow) std::uint8_t[std::size_t(areaSize) * areaSize * 4]);
	// Without memory for the image the texture keeps its previous picture.
	if(!m_image)
		return false;
	std::uint8_t* texel = m_image.get();
	for(std::int32_t y = 0; y < areaSize; ++y)
		for(std::int32_t x = 0; x < areaSize; ++x, texel += 4)
		{
			std::uint8_t red, green, blue;
			// The texels go out row by row but the indices lie in columns: x 2, y 1 reads index
			// 513.
			colorIndexToRgb(pixels[x * areaSize + y], red, green, blue);
			texel[0] = m_bgra ? blue : red;
			texel[1] = green;
			texel[2] = m_bgra ? red : blue;
			texel[3] = 255;
		}
	return m_device.uploadTexels(texture, 0, 0, areaSize, areaSize, m_image.get());
}
