/*
 * Turns each drawing call into quads of the shared batch, either directly or through the sprite
 * atlas, the text atlas or the automap cache. A call first asks acceptsDrawing, and one that needs
 * a font or picture then asks findPicture, so a refused call loads and queues nothing. Queued
 * quads name textures the caches own, which is why they must be drawn before those caches are
 * emptied or released.
 */
#include "render/BatchedSurface.h"

#include "engine/Engine.h"
#include "engine/Globals.h"

namespace
{
const VertexColor OPAQUE_WHITE = {255, 255, 255, 255};

// Keeps the low eight bits of each value instead of clamping, so 300 becomes 44; callers should
// pass 0 to 255.
VertexColor makeColor(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
	return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
}
}

// Members are built in the order the class declares them. m_making is not listed here, but it is
// declared before m_atlas and m_texts, which take it, and m_batch comes before all that draw
// through it. Reordering those declarations would hand out objects not yet built.
BatchedSurface::BatchedSurface(const char* engineName, std::int32_t textureSlots, bool bgra) :
	m_batch(*this, textureSlots),
	m_atlas(*this, m_batch, engineName, m_making, engineSpritePixelSource(bgra)),
	m_texts(*this, m_batch, m_making, engineFontSheets(bgra)),
	m_automap(*this, m_batch, engineName, bgra)
{
}

void BatchedSurface::flushCaches()
{
	// Queued quads still refer to cache textures whose contents may be replaced once the caches
	// are empty, so they are drawn first.
	m_batch.flush();
	emptyCaches();
}

void BatchedSurface::beginCacheFrame()
{
	m_making.beginFrame();
	m_atlas.beginFrame();
	m_texts.beginFrame();
}

// m_maxTextureSize must hold the device's limit by now, since both atlases are given it here.
void BatchedSurface::emptyCaches()
{
	m_automap.empty();
	m_texts.empty(m_maxTextureSize);
	m_atlas.empty(m_maxTextureSize);
}

void BatchedSurface::releaseCaches()
{
	m_automap.release();
	m_texts.release();
	m_atlas.release();
}

void BatchedSurface::drawRectOutline(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
	std::int32_t thickness, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
	if(acceptsDrawing())
		addRectOutline(m_batch, x, y, w, h, thickness, makeColor(r, g, b, a));
}

void BatchedSurface::fillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t r,
	std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
	// Handle 0 is no texture, so the zero texture coordinates do not matter and the colour alone
	// fills the rectangle. The far corner is exclusive: x 10 and w 5 span 10 up to 15.
	if(acceptsDrawing())
		m_batch.addRectangle(0, float(x), float(y), float(x + w), float(y + h), 0.0f, 0.0f, 0.0f, 0.0f,
			makeColor(r, g, b, a));
}

void BatchedSurface::drawText(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text, size_t begin,
	size_t end, std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX,
	const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight)
{
	BatchTexture font = {};
	if(acceptsDrawing() && findPicture(sheet, false, font))
		addText(m_batch, font, text, begin, end, x, y, makeColor(r, g, b, 255), glyphX, glyphY, glyphWidth,
			glyphHeight);
}

void BatchedSurface::drawKeptText(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text,
	size_t begin, size_t end, std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX,
	const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight)
{
	BatchTexture font = {};
	if(!acceptsDrawing() || !findPicture(sheet, false, font))
		return;
	if(m_texts.draw(sheet, x, y, text, begin, end, std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), glyphX, glyphY,
		   glyphWidth, glyphHeight))
		return;
	// Reached when the text atlas did not draw the text. The object lives to the end of the method
	// and so spans addText. end must not be below begin, or the unsigned difference wraps to a
	// huge count.
	MakingBudget::GlyphByGlyph glyphByGlyph(m_making, end - begin);
	addText(m_batch, font, text, begin, end, x, y, makeColor(r, g, b, 255), glyphX, glyphY, glyphWidth, glyphHeight);
}

void BatchedSurface::drawPictureScaled(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
	std::int32_t srcH, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH)
{
	BatchTexture picture = {};
	// Scaling is where the filter shows, so the antialiasing setting chooses it here, while the
	// unscaled and tiled calls never ask for linear.
	if(acceptsDrawing() && findPicture(sheet, g_engine.isAntialiasingOn(), picture))
		addTextureRectangle(m_batch, picture, float(dstX), float(dstY), float(dstW), float(dstH), float(srcX),
			float(srcY), float(srcW), float(srcH), OPAQUE_WHITE);
}

void BatchedSurface::drawPictureTiled(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t tileW,
	std::int32_t tileH, std::int32_t dstX, std::int32_t dstY, std::int32_t areaW, std::int32_t areaH)
{
	// An empty tile would never cover the area.
	if(tileW <= 0 || tileH <= 0)
		return;
	BatchTexture picture = {};
	if(acceptsDrawing() && findPicture(sheet, false, picture))
		addTiles(m_batch, picture, srcX, srcY, tileW, tileH, dstX, dstY, areaW, areaH);
}

void BatchedSurface::drawPicture(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t dstX,
	std::int32_t dstY, std::int32_t w, std::int32_t h)
{
	BatchTexture picture = {};
	if(acceptsDrawing() && findPicture(sheet, false, picture))
		addTextureRectangle(m_batch, picture, float(dstX), float(dstY), float(w), float(h), float(srcX), float(srcY),
			float(w), float(h), OPAQUE_WHITE);
}

void BatchedSurface::drawSpriteScaled(std::uint32_t spriteId, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW,
	std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH)
{
	if(acceptsDrawing())
		m_atlas.drawSprite(spriteId, Rect(dstX, dstY, dstW, dstH), Rect(srcX, srcY, srcW, srcH));
}

void BatchedSurface::drawSprite(std::uint32_t spriteId, std::int32_t x, std::int32_t y)
{
	// One whole cell at its own size; the scaled call makes the acceptsDrawing check.
	drawSpriteScaled(spriteId, x, y, SpriteAtlas::cellSize, SpriteAtlas::cellSize, 0, 0, SpriteAtlas::cellSize,
		SpriteAtlas::cellSize);
}

void BatchedSurface::drawColoredSpriteScaled(std::uint32_t baseId, std::uint32_t maskId, std::int32_t dstX,
	std::int32_t dstY, std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
	std::int32_t srcH, const OutfitColouring& colouring)
{
	if(acceptsDrawing())
		m_atlas.drawColoredSprite(baseId, maskId, colouring, Rect(dstX, dstY, dstW, dstH),
			Rect(srcX, srcY, srcW, srcH));
}

void BatchedSurface::drawColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::int32_t x, std::int32_t y,
	const OutfitColouring& colouring)
{
	drawColoredSpriteScaled(baseId, maskId, x, y, SpriteAtlas::cellSize, SpriteAtlas::cellSize, 0, 0,
		SpriteAtlas::cellSize, SpriteAtlas::cellSize, colouring);
}

void BatchedSurface::drawAutomapArea(std::int32_t areaKey, bool& dirty, const std::uint8_t* pixels, std::int32_t dstX,
	std::int32_t dstY, std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
	std::int32_t srcH)
{
	// When drawing is refused, dirty stays as the caller set it, so a changed area is still marked
	// for a later call.
	if(acceptsDrawing())
		m_automap.draw(areaKey, dirty, pixels, Rect(dstX, dstY, dstW, dstH), Rect(srcX, srcY, srcW, srcH));
}
