#pragma once

#include "foundation/MixedHash.h"
#include "render/TextureRecordSurface.h"

#include <cstdint>
#include <tsl/robin_set.h>

// What the two Direct3D back ends do alike. Both bind one texture per draw and choose the sampling
// filter by the texture drawn, so each remembers which of its textures are linear. A texture is
// named to the batch and the caches by a pointer to one of its interfaces (Named: the texture
// itself, or its shader view), which also holds it alive for the caches.
template<class Texture, class Named>
class Direct3DSurfaceBase : public TextureRecordSurface<Texture>
{
protected:
	using TextureRecordSurface<Texture>::TextureRecordSurface;

	static Named* namedBy(TextureHandle texture) { return reinterpret_cast<Named*>(texture); }
	static TextureHandle handleOf(const Named* named) { return TextureHandle(reinterpret_cast<std::uintptr_t>(named)); }

	// A texture the device has just made, named by named: its size, its filter and its pixels (rows
	// packed, top first; null leaves its texels undefined).
	BatchTexture madeTexture(Texture& texture, const Named* named, std::int32_t width, std::int32_t height,
		bool linear, const std::uint8_t* pixels)
	{
		texture.setSize(width, height, width, height);
		const TextureHandle handle = handleOf(named);
		if(linear)
			m_linearTextures.insert(handle);
		if(pixels)
			this->uploadTexels(handle, 0, 0, width, height, pixels);
		return texture.drawnAs(handle);
	}
	// Called as a texture is released.
	void forgetFilter(const Named* named) { m_linearTextures.erase(handleOf(named)); }

	// The filter of the texture about to be drawn, set on the device when it changes.
	void useFilterOf(TextureHandle texture)
	{
		const bool linear = m_linearTextures.count(texture) != 0;
		if(linear != m_linearFilter)
			forceFilter(linear);
	}
	// Sets the filter on the device whatever it had.
	void forceFilter(bool linear)
	{
		m_linearFilter = linear;
		applyFilter(linear);
	}
	virtual void applyFilter(bool linear) = 0;

	// GpuCacheDevice: the caches hold the only reference to a cache texture.
	void deleteCacheTexture(TextureHandle texture) override
	{
		if(texture)
			namedBy(texture)->Release();
	}
	bool uploadTexels(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
		const std::uint8_t* pixels) override
	{
		return texture && width > 0 && height > 0 && uploadRegion(namedBy(texture), x, y, width, height, pixels);
	}
	// Writes the pixels into the texture through a staging copy; false leaves the texture as it was.
	virtual bool uploadRegion(Named* texture, std::int32_t x, std::int32_t y, std::int32_t width,
		std::int32_t height, const std::uint8_t* pixels) = 0;

private:
	tsl::robin_set<TextureHandle, MixedHash> m_linearTextures;
	bool m_linearFilter = false;
};
