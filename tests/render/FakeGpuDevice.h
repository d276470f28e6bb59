#pragma once

#include "render/GpuCacheDevice.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// A GPU back end without a GPU: it records texture creations, uploads and draws, and keeps for
// each texture the first pixel of every 32 x 32 cell written, so a test can tell which sprite a
// quad showed at the moment it was drawn.
class FakeGpuDevice : public GpuCacheDevice
{
public:
	struct Texture
	{
		std::int32_t width;
		std::int32_t height;
		bool deleted;
		// Cell (x / 32, y / 32) -> first pixel of the block last written there; the texels covered
		// by uploads of any size.
		std::map<std::pair<std::int32_t, std::int32_t>, std::uint32_t> cells;
		std::int64_t texelsWritten;
		bool allWritesZero;
		// Every texel, row by row, when keepTexels was set as the texture was made.
		std::vector<std::uint32_t> texels;
	};
	struct Upload
	{
		TextureHandle texture;
		std::int32_t x;
		std::int32_t y;
		std::int32_t width;
		std::int32_t height;
		std::uint32_t firstPixel;
	};
	struct Draw
	{
		std::vector<TextureHandle> textures;
		std::vector<BatchVertex> vertices;
		std::int32_t indexCount;
	};

	TextureHandle createCacheTexture(std::int32_t width, std::int32_t height) override;
	void deleteCacheTexture(TextureHandle texture) override;
	bool uploadTexels(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
		const std::uint8_t* pixels) override;
	void drawQuads(const TextureHandle* textures, std::int32_t textureCount, const BatchVertex* vertices,
		std::int32_t vertexCount, std::int32_t indexCount) override;

	Texture& texture(TextureHandle handle) { return m_textures.at(handle - 1); }
	std::int32_t liveTextures() const;
	// Every texture ever made; handle n is the n-th (counted from 1).
	std::int32_t texturesCreated() const { return std::int32_t(m_textures.size()); }
	// Uploads of exactly one 32 x 32 cell: the sprites written, in order.
	std::vector<Upload> cellUploads() const;
	std::int64_t quadsDrawn() const;

	std::vector<Upload> uploads;
	// The pixels of the last upload no larger than an automap area.
	std::vector<std::uint8_t> lastPixels;
	std::vector<Draw> draws;
	// The creation (counted from 0) that fails, or -1.
	std::int32_t failingCreation = -1;
	// Every upload fails and writes nothing.
	bool refuseUploads = false;
	// When set, every textured quad must show the cell whose first pixel equals its left x: tests
	// draw sprite n at x = n, and a quad showing another sprite, or a deleted texture, counts as a
	// mismatch.
	bool checkShownSprites = false;
	std::int32_t mismatches = 0;
	// When set, textures made from then on keep every texel, each neverWritten until an upload
	// writes it.
	bool keepTexels = false;
	static constexpr std::uint32_t neverWritten = 0xDEADBEEF;
	// Sees every draw as it is handed over, while the textures hold what the draw samples.
	std::function<void(const Draw&)> onDraw;

private:
	std::vector<Texture> m_textures;
};
