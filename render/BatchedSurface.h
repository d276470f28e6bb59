#pragma once

#include "render/AutomapAreaCache.h"
#include "render/GpuCacheDevice.h"
#include "render/MakingBudget.h"
#include "render/QuadBatch.h"
#include "render/SpriteAtlas.h"
#include "render/Surface.h"
#include "render/TextAtlas.h"
#include "render/TexturedQuads.h"

#include <cstddef>
#include <cstdint>

// What the GPU back ends draw alike: every shape, text, picture, sprite and automap area is quads
// of the shared quad batch, sprites come from the shared atlas, kept texts from the shared text
// atlas and automap areas from the shared cache. A back end supplies the graphics calls of
// GpuCacheDevice, its picture textures, and the frames and targets of Surface; the game view and
// the light maps are GameViewSurface's.
class BatchedSurface : public Surface, private GpuCacheDevice
{
public:
	void drawRectOutline(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t thickness,
		std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) final;
	void fillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t r, std::uint32_t g,
		std::uint32_t b, std::uint32_t a) final;
	void drawText(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text, size_t begin, size_t end,
		std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX, const std::int16_t* glyphY,
		const std::int16_t* glyphWidth, const std::int16_t* glyphHeight) final;
	void drawKeptText(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text, size_t begin, size_t end,
		std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX, const std::int16_t* glyphY,
		const std::int16_t* glyphWidth, const std::int16_t* glyphHeight) final;
	void drawPictureScaled(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
		std::int32_t srcH, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH) final;
	void drawPictureTiled(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t tileW,
		std::int32_t tileH, std::int32_t dstX, std::int32_t dstY, std::int32_t areaW, std::int32_t areaH) final;
	void drawPicture(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t dstX, std::int32_t dstY,
		std::int32_t w, std::int32_t h) final;
	void drawSpriteScaled(std::uint32_t spriteId, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW,
		std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH) final;
	void drawSprite(std::uint32_t spriteId, std::int32_t x, std::int32_t y) final;
	void drawColoredSpriteScaled(std::uint32_t baseId, std::uint32_t maskId, std::int32_t dstX, std::int32_t dstY,
		std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
		std::int32_t srcH, const OutfitColouring& colouring) final;
	void drawColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::int32_t x, std::int32_t y,
		const OutfitColouring& colouring) final;
	void drawAutomapArea(std::int32_t areaKey, bool& dirty, const std::uint8_t* pixels, std::int32_t dstX,
		std::int32_t dstY, std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY,
		std::int32_t srcW, std::int32_t srcH) final;

	// Draws what is queued and empties the caches (emptyCaches).
	void flushCaches() override;
	// The largest texture side the device takes, set by createDevice.
	std::int32_t getMaxTextureSize() const { return m_maxTextureSize; }
	const TextAtlas& getKeptTexts() const { return m_texts; }
	MakingBudget& getMakingBudget() { return m_making; }
	const SpriteSlots& getSpriteSlots() const { return m_atlas.getSlots(); }
	// The pages the sprite and the text atlas made since the back end started.
	std::int32_t cachePagesMade() const { return m_atlas.pagesMade() + m_texts.pagesMade(); }
	// What the back end keeps for writes into the caches' textures that wait for a later draw, in
	// bytes: a small bound between frames, however many sprites and texts the frames before made.
	virtual std::size_t heldTexelBytes() const { return 0; }

protected:
	// The engine name prefixes the caches' fatal messages; textureSlots is how many textures one
	// draw may sample (see QuadBatch); bgra: the device's texels are blue, green, red, alpha.
	BatchedSurface(const char* engineName, std::int32_t textureSlots, bool bgra);

	// The sheet's texture, loaded with the given filter on first use; false when it cannot be had.
	virtual bool findPicture(std::uint16_t sheet, bool linear, BatchTexture& texture) = 0;
	// False while the back end cannot take drawing (nothing is queued or cached then).
	virtual bool acceptsDrawing() const { return true; }

	// The caches' part of a back end's frames and device, each for every cache at once. Called as
	// every frame begins:
	void beginCacheFrame();
	// Forgets every sprite, kept text and automap area, as the data they were made from is loaded
	// anew or their writes were lost. The atlases keep their pages, which are made only where there
	// are none for the device's texture size (the first time, and after releaseCaches), and the
	// automap its areas' textures. Queued quads must have been drawn.
	void emptyCaches();
	// Deletes the caches' textures, as a back end's destructor must while its device still lives,
	// and as a device is lost; queued quads must have been drawn.
	void releaseCaches();

	QuadBatch m_batch;
	// What the sprite and the text atlas may make in a frame, shared by both.
	MakingBudget m_making;
	SpriteAtlas m_atlas;
	TextAtlas m_texts;
	AutomapAreaCache m_automap;
	std::int32_t m_maxTextureSize = 1024;
};
