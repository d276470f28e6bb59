/*
 * Turns the 2D drawing operations into rectangles queued in a quad batch. Textured ones go through
 * one helper that scales texture pixels to coordinates; text and tiles get their positions from
 * the shared layout functions, which call back for each piece, and outlines use handle 0, meaning
 * no texture.
 */
#include "render/TexturedQuads.h"

#include "render/OpenglShared.h"

void addTextureRectangle(QuadBatch& batch, const BatchTexture& texture, float dstX, float dstY, float dstW,
	float dstH, float srcX, float srcY, float srcW, float srcH, VertexColor color)
{
	// In a texture 256 wide, srcX 64 and srcW 32 give u from 0.25 to 0.375.
	batch.addRectangle(texture.handle, dstX, dstY, dstX + dstW, dstY + dstH, srcX * texture.inverseWidth,
		srcY * texture.inverseHeight, (srcX + srcW) * texture.inverseWidth, (srcY + srcH) * texture.inverseHeight,
		color);
}

void addRectOutline(QuadBatch& batch, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
	std::int32_t thickness, VertexColor color)
{
	// For x 10, w 100 and thickness 2, the side bars span 10 to 12 and 108 to 110, the other two
	// 12 to 108.
	const float left = float(x);
	const float top = float(y);
	const float right = float(x + w);
	const float bottom = float(y + h);
	const float t = float(thickness);
	batch.addRectangle(0, left, top, left + t, bottom, 0.0f, 0.0f, 0.0f, 0.0f, color);
	batch.addRectangle(0, right - t, top, right, bottom, 0.0f, 0.0f, 0.0f, 0.0f, color);
	batch.addRectangle(0, left + t, top, right - t, top + t, 0.0f, 0.0f, 0.0f, 0.0f, color);
	batch.addRectangle(0, left + t, bottom - t, right - t, bottom, 0.0f, 0.0f, 0.0f, 0.0f, color);
}

void addText(QuadBatch& batch, const BatchTexture& font, const char* text, std::size_t begin, std::size_t end,
	std::int32_t x, std::int32_t y, VertexColor baseColor, const std::int16_t* glyphX, const std::int16_t* glyphY,
	const std::int16_t* glyphWidth, const std::int16_t* glyphHeight)
{
	// The sheet is bound even when no glyph follows.
	batch.bindTexture(font.handle);
	layoutText(text, begin, end, x, y, baseColor, glyphX, glyphWidth, glyphHeight,
		[&](std::int32_t penX, std::int32_t penY, std::uint8_t character, VertexColor color)
		{
			// Source and destination have the same size, so glyphs are never scaled.
			addTextureRectangle(batch, font, float(penX), float(penY), float(glyphWidth[character]),
				float(glyphHeight[character]), float(glyphX[character]), float(glyphY[character]),
				float(glyphWidth[character]), float(glyphHeight[character]), color);
		});
}

void addTiles(QuadBatch& batch, const BatchTexture& texture, std::int32_t srcX, std::int32_t srcY, std::int32_t tileW,
	std::int32_t tileH, std::int32_t dstX, std::int32_t dstY, std::int32_t areaW, std::int32_t areaH)
{
	const VertexColor white = {255, 255, 255, 255};
	layoutTiles(dstX, dstY, areaW, areaH, tileW, tileH,
		[&](std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
		{
			// A tile cut at the edge takes an equally smaller source part, so it is cropped, not
			// squeezed.
			addTextureRectangle(batch, texture, float(left), float(top), float(width), float(height), float(srcX),
				float(srcY), float(width), float(height), white);
		});
}
