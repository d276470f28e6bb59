#pragma once

#include "render/BatchVertex.h"

#include <cstdint>

// A texture as the shared caches see it: the back end's own name for it (a GL texture name, a
// pointer to a Direct3D view, a Vulkan descriptor set). 0 is no texture, for quads that sample
// nothing.
typedef std::uint64_t TextureHandle;

// The few graphics calls a GPU back end supplies to the sprite atlas, the automap-area cache and
// the quad batch. Everything else of those (layout, slots, eviction, batching) is shared.
class GpuCacheDevice
{
public:
	virtual ~GpuCacheDevice() = default;

	// A width x height texture of 4-byte texels in the back end's byte order, nearest filtering,
	// edges clamped, not a render target; 0 when the device cannot make it. Its texels are
	// undefined until written.
	virtual TextureHandle createCacheTexture(std::int32_t width, std::int32_t height) = 0;
	virtual void deleteCacheTexture(TextureHandle texture) = 0;

	// Writes width x height pixels, rows packed top to bottom, with their top-left corner at (x, y).
	// False when the device could not take them (the texels are then unchanged).
	virtual bool uploadTexels(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width,
		std::int32_t height, const std::uint8_t* pixels) = 0;

	// Draws the first indexCount indices of the static quad index array (QuadBatch::buildIndices)
	// as triangles against the given vertices; a vertex samples textures[its textureSlot]. Never
	// more than QuadBatch::indicesPerDraw indices and QuadBatch::verticesPerDraw vertices.
	virtual void drawQuads(const TextureHandle* textures, std::int32_t textureCount, const BatchVertex* vertices,
		std::int32_t vertexCount, std::int32_t indexCount) = 0;
};
