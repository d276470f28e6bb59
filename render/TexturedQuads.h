#pragma once

#include "render/BatchVertex.h"
#include "render/GpuCacheDevice.h"
#include "render/QuadBatch.h"

#include <cstddef>
#include <cstdint>

// The quads of the 2D drawing operations, as every back end on the shared quad batch lays them
// out; the back end only finds the texture.

// A texture as the batch draws it: its handle and the factors that turn its pixels into texture
// coordinates.
struct BatchTexture
{
	TextureHandle handle;
	float inverseWidth;
	float inverseHeight;
};

// The src part (texture pixels) of the texture scaled into dst.
void addTextureRectangle(QuadBatch& batch, const BatchTexture& texture, float dstX, float dstY, float dstW,
	float dstH, float srcX, float srcY, float srcW, float srcH, VertexColor color);

// Four untextured bars inside the rectangle: the left and right ones the full height, the top and
// bottom ones between them, so no pixel is covered twice.
void addRectOutline(QuadBatch& batch, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
	std::int32_t thickness, VertexColor color);

// The glyphs of text[begin, end) in the font texture (see Surface::drawText).
void addText(QuadBatch& batch, const BatchTexture& font, const char* text, std::size_t begin, std::size_t end,
	std::int32_t x, std::int32_t y, VertexColor baseColor, const std::int16_t* glyphX, const std::int16_t* glyphY,
	const std::int16_t* glyphWidth, const std::int16_t* glyphHeight);

// The area covered with copies of the tile at (srcX, srcY); the last row and column are cut.
void addTiles(QuadBatch& batch, const BatchTexture& texture, std::int32_t srcX, std::int32_t srcY, std::int32_t tileW,
	std::int32_t tileH, std::int32_t dstX, std::int32_t dstY, std::int32_t areaW, std::int32_t areaH);
