/*
 * Stands in for the graphics back end in tests by logging calls and checking them on the CPU.
 * Uploads stamp the cells they cover with a pixel value, and draws later look those stamps up to
 * count quads that show the wrong content. Handles are positions in the texture list plus one, so
 * entries are flagged when deleted and stay in place.
 */
#include "render/FakeGpuDevice.h"

#include <algorithm>
#include <cstring>

TextureHandle FakeGpuDevice::createCacheTexture(std::int32_t width, std::int32_t height)
{
	// A failed creation adds no entry, so the index would match again on a retry; clearing it
	// makes the failure happen once.
	if(std::int32_t(m_textures.size()) == failingCreation)
	{
		failingCreation = -1;
		return 0;
	}
	m_textures.push_back({width, height, false, {}, 0, true, {}});
	if(keepTexels)
		m_textures.back().texels.assign(std::size_t(width) * std::size_t(height), neverWritten);
	return m_textures.size();
}

void FakeGpuDevice::deleteCacheTexture(TextureHandle handle)
{
	texture(handle).deleted = true;
}

bool FakeGpuDevice::uploadTexels(TextureHandle handle, std::int32_t x, std::int32_t y, std::int32_t width,
	std::int32_t height, const std::uint8_t* pixels)
{
	auto pixelAt = [&](std::int32_t column, std::int32_t row)
	{
		std::uint32_t pixel;
		std::memcpy(&pixel, pixels + (std::size_t(row) * width + column) * 4, 4);
		return pixel;
	};
	// A refused upload returns before anything is logged, so it leaves no trace in uploads or
	// cells.
	if(refuseUploads)
		return false;
	Texture& target = texture(handle);
	uploads.push_back({handle, x, y, width, height, pixelAt(0, 0)});
	// One stamp per 32-texel step: a 64 x 32 upload at (32, 0) stamps cells (1, 0) and (2, 0).
	for(std::int32_t row = 0; row < height; row += 32)
		for(std::int32_t column = 0; column < width; column += 32)
			target.cells[{(x + column) / 32, (y + row) / 32}] = pixelAt(column, row);
	std::size_t bytes = std::size_t(width) * height * 4;
	if(width * height <= 256 * 256)
		lastPixels.assign(pixels, pixels + bytes);
	target.allWritesZero = target.allWritesZero && std::all_of(pixels, pixels + bytes, [](std::uint8_t b) { return b == 0; });
	target.texelsWritten += std::int64_t(width) * height;
	// Filled only for textures made with keepTexels; rows are copied singly because the texture
	// may be wider than the upload.
	if(!target.texels.empty())
		for(std::int32_t row = 0; row < height; ++row)
			std::memcpy(&target.texels[std::size_t(y + row) * std::size_t(target.width) + std::size_t(x)],
				pixels + std::size_t(row) * std::size_t(width) * 4, std::size_t(width) * 4);
	return true;
}

void FakeGpuDevice::drawQuads(const TextureHandle* textures, std::int32_t textureCount, const BatchVertex* vertices,
	std::int32_t vertexCount, std::int32_t indexCount)
{
	draws.push_back({{textures, textures + textureCount}, {vertices, vertices + vertexCount}, indexCount});
	if(onDraw)
		onDraw(draws.back());
	if(!checkShownSprites)
		return;
	// Each quad has six indices and four vertices: 12 indices check vertices 0 and 4.
	for(std::int32_t quad = 0; quad * 6 < indexCount; ++quad)
	{
		const BatchVertex& topLeft = vertices[quad * 4];
		TextureHandle handle = textures[std::int32_t(topLeft.textureSlot)];
		if(handle == 0)
			continue;
		Texture& shown = texture(handle);
		if(shown.deleted)
		{
			++mismatches;
			continue;
		}
		// With width 256, u = 0.25 gives texel 64, hence column 2.
		auto cell = shown.cells.find({std::int32_t(topLeft.u * float(shown.width)) / 32,
			std::int32_t(topLeft.v * float(shown.height)) / 32});
		// A cell never written counts as a mismatch too.
		if(cell == shown.cells.end() || cell->second != std::uint32_t(topLeft.x))
			++mismatches;
	}
}

std::int32_t FakeGpuDevice::liveTextures() const
{
	std::int32_t live = 0;
	for(const Texture& texture : m_textures)
		live += texture.deleted ? 0 : 1;
	return live;
}

std::vector<FakeGpuDevice::Upload> FakeGpuDevice::cellUploads() const
{
	std::vector<Upload> cells;
	for(const Upload& upload : uploads)
		if(upload.width == 32 && upload.height == 32)
			cells.push_back(upload);
	return cells;
}

std::int64_t FakeGpuDevice::quadsDrawn() const
{
	std::int64_t quads = 0;
	for(const Draw& draw : draws)
		quads += draw.indexCount / 6;
	return quads;
}
