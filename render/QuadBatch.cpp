/*
 * Queues quads as four vertices each and hands them to the device on a flush. Both add methods
 * first get a slot from bindTexture, which may flush what is queued, then append corners carrying
 * that slot. Vertices and slot table belong together: flush passes both on, then empties both.
 */
#include "render/QuadBatch.h"

#include <algorithm>

QuadBatch::QuadBatch(GpuCacheDevice& device, std::int32_t textureSlots) :
	m_device(device), m_textureSlots(std::clamp(textureSlots, 1, maxTextureSlots))
{
	m_vertices.reserve(verticesPerDraw);
}

std::vector<std::uint16_t> QuadBatch::buildIndices()
{
	std::vector<std::uint16_t> indices(indicesPerDraw);
	for(std::int32_t quad = 0; quad < quadsPerDraw; ++quad)
	{
		std::uint16_t* entry = &indices[std::size_t(quad) * 6];
		// The last quad starts at 10913 * 4 = 43652, so the highest index is 43655.
		std::uint16_t first = std::uint16_t(quad * 4);
		entry[0] = first;
		entry[1] = std::uint16_t(first + 1);
		entry[2] = std::uint16_t(first + 2);
		entry[3] = std::uint16_t(first + 3);
		entry[4] = std::uint16_t(first + 2);
		entry[5] = std::uint16_t(first + 1);
	}
	return indices;
}

float QuadBatch::bindTexture(TextureHandle texture)
{
	for(std::int32_t slot = 0; slot < m_texturesUsed; ++slot)
		if(m_textures[slot] == texture)
			return float(slot);
	if(m_texturesUsed == m_textureSlots)
	{
		flush();
		// An empty batch still forgets its textures, so the new one starts again at slot 0.
		m_texturesUsed = 0;
	}
	m_textures[m_texturesUsed] = texture;
	return float(m_texturesUsed++);
}

void QuadBatch::addRectangle(TextureHandle texture, float left, float top, float right, float bottom, float u0,
	float v0, float u1, float v1, VertexColor color)
{
	// Must precede the pushes: a flush in here then draws whole quads, without part of this one.
	float slot = bindTexture(texture);
	m_vertices.push_back({left, top, u0, v0, color, slot});
	m_vertices.push_back({left, bottom, u0, v1, color, slot});
	m_vertices.push_back({right, top, u1, v0, color, slot});
	m_vertices.push_back({right, bottom, u1, v1, color, slot});
}

void QuadBatch::addQuad(TextureHandle texture, const BatchVertex (&corners)[4])
{
	float slot = bindTexture(texture);
	for(const BatchVertex& corner : corners)
	{
		m_vertices.push_back(corner);
		m_vertices.back().textureSlot = slot;
	}
}

void QuadBatch::flush()
{
	if(m_vertices.empty())
		return;
	std::size_t first = 0;
	std::size_t remainingIndices = m_vertices.size() / 4 * 6;
	while(remainingIndices > 0)
	{
		// With 10915 quads queued, the first draw takes 43656 vertices and 65484 indices, the
		// second the remaining 4 and 6. Each chunk starts at a quad's first vertex, so the same
		// indices fit.
		std::size_t vertices = std::min(m_vertices.size() - first, std::size_t(verticesPerDraw));
		std::size_t indices = std::min(remainingIndices, std::size_t(indicesPerDraw));
		m_device.drawQuads(m_textures, m_texturesUsed, &m_vertices[first], std::int32_t(vertices),
			std::int32_t(indices));
		first += vertices;
		remainingIndices -= indices;
	}
	m_vertices.clear();
	m_texturesUsed = 0;
}
