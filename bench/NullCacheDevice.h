#pragma once

#include "render/GpuCacheDevice.h"

// A GPU cache device that keeps nothing: benchmarks of the sprite atlas measure the atlas alone.
class NullCacheDevice final : public GpuCacheDevice
{
public:
	TextureHandle createCacheTexture(std::int32_t, std::int32_t) override { return ++m_textures; }
	void deleteCacheTexture(TextureHandle) override {}
	bool uploadTexels(TextureHandle, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
		const std::uint8_t*) override
	{
		return true;
	}
	void drawQuads(const TextureHandle*, std::int32_t, const BatchVertex*, std::int32_t, std::int32_t) override {}

private:
	TextureHandle m_textures = 0;
};
