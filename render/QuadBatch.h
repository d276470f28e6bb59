#pragma once

#include "render/BatchVertex.h"
#include "render/GpuCacheDevice.h"

#include <cstdint>
#include <vector>

// The stream of quads a GPU back end draws a frame with. Quads pile up until a texture is needed
// that no slot of the pending draw holds, or the back end flushes (a change of target, clip,
// blend or shader, a cached texture about to be overwritten, the end of the frame). A flush draws
// through the static index array, in chunks when the batch outgrows it, so the batch itself has no
// size limit.
class QuadBatch
{
public:
	// One draw addresses at most this many quads: their vertex numbers must fit 16-bit indices.
	static constexpr std::int32_t quadsPerDraw = 10914;
	static constexpr std::int32_t indicesPerDraw = quadsPerDraw * 6;
	static constexpr std::int32_t verticesPerDraw = quadsPerDraw * 4;
	static constexpr std::int32_t maxTextureSlots = 16;

	// textureSlots is how many textures one flush may hand the device, 1 to maxTextureSlots: 1 for
	// a back end that flushes at every change of texture.
	QuadBatch(GpuCacheDevice& device, std::int32_t textureSlots);

	// The index array every draw uses: quad q is the triangles (4q, 4q+1, 4q+2) and
	// (4q+3, 4q+2, 4q+1), which for the corner order top-left, bottom-left, top-right,
	// bottom-right covers the quad.
	static std::vector<std::uint16_t> buildIndices();

	// The slot a vertex carries to sample the texture in the pending draw. A texture that no slot
	// holds while every slot is taken flushes the batch first.
	float bindTexture(TextureHandle texture);

	// Appends the rectangle from (left, top) to (right, bottom) sampling (u0, v0) to (u1, v1).
	void addRectangle(TextureHandle texture, float left, float top, float right, float bottom, float u0, float v0,
		float u1, float v1, VertexColor color);
	// Appends a quad of any shape, corners in the order top-left, bottom-left, top-right,
	// bottom-right; their texture slots are set here.
	void addQuad(TextureHandle texture, const BatchVertex (&corners)[4]);

	// Draws everything queued and empties the batch (its storage stays).
	void flush();
	bool empty() const { return m_vertices.empty(); }

private:
	GpuCacheDevice& m_device;
	std::vector<BatchVertex> m_vertices;
	TextureHandle m_textures[maxTextureSlots] = {};
	std::int32_t m_textureSlots;
	std::int32_t m_texturesUsed = 0;
};
