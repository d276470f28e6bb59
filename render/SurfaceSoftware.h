#pragma once

#include "foundation/MixedHash.h"
#include "render/KeyRingQueue.h"
#include "render/MakingBudget.h"
#include "render/SoftwareSpriteCache.h"
#include "render/SoftwareTextCache.h"
#include "render/Surface.h"

#include <SDL.h>
#include <cstdint>
#include <tsl/robin_map.h>

// A region of the interface skin (sheet 3) cut into an image of its own, so that the frames and
// buttons drawn many times a frame are blitted from a small image rather than out of the large
// sheet. The image is null when it could not be made; the region is then drawn from the sheet.
struct SkinRegion
{
	SDL_Surface* m_image;
	std::int32_t m_x;
	std::int32_t m_y;
	std::int32_t m_width;
	std::int32_t m_height;
};

// The back end that needs no graphics card: SDL software surfaces blitted into the window's own
// surface, with the software rasterizer for the light maps, translucent fills and bilinear scaling.
// Every image is kept in one 32-bit format matched to the window, so blits never convert. A window
// surface of another depth, or with padded rows, gets an ARGB8888 back buffer that is copied to the
// window at the end of each frame.
class SurfaceSoftware : public Surface
{
public:
	SurfaceSoftware();
	~SurfaceSoftware() override;
	SurfaceSoftware(const SurfaceSoftware&) = delete;
	SurfaceSoftware& operator=(const SurfaceSoftware&) = delete;

	bool createDevice() override;
	const char* getEngineName() override { return "Software"; }
	const char* getApiText() override { return "Rudizuzi 1.0"; }
	const char* getAdapterName() override { return m_adapterName ? m_adapterName : ""; }
	std::uint32_t getMemoryMB() override { return m_memoryMB; }
	void Init() override;
	void onResize(std::int32_t width, std::int32_t height) override;
	void flushCaches() override;
	std::uint8_t* readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra) override;

	void beginFrame() override;
	void endFrame() override;
	void drawLightMap(const std::uint8_t* light, std::int32_t x, std::int32_t y, std::int32_t cellSize,
		std::int32_t columns, std::int32_t rows) override;
	void drawLightMapSmooth(const std::uint8_t* light, std::int32_t x, std::int32_t y, std::int32_t cellSize,
		std::int32_t columns, std::int32_t rows) override;
	void drawGameView(std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH, std::int32_t dstX,
		std::int32_t dstY, std::int32_t dstW, std::int32_t dstH) override;
	void beginGameView() override;
	void beginScreen() override;
	void setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
	void resetClipRect() override;

	void drawRectOutline(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t thickness,
		std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) override;
	void fillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t r, std::uint32_t g,
		std::uint32_t b, std::uint32_t a) override;
	void drawText(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text, size_t begin, size_t end,
		std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX, const std::int16_t* glyphY,
		const std::int16_t* glyphWidth, const std::int16_t* glyphHeight) override;
	void drawKeptText(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text, size_t begin, size_t end,
		std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX, const std::int16_t* glyphY,
		const std::int16_t* glyphWidth, const std::int16_t* glyphHeight) override;

	void drawPictureScaled(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
		std::int32_t srcH, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH) override;
	void drawPictureTiled(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t tileW,
		std::int32_t tileH, std::int32_t dstX, std::int32_t dstY, std::int32_t areaW, std::int32_t areaH) override;
	void drawPicture(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t dstX, std::int32_t dstY,
		std::int32_t w, std::int32_t h) override;

	void drawSpriteScaled(std::uint32_t spriteId, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW,
		std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH) override;
	void drawSprite(std::uint32_t spriteId, std::int32_t x, std::int32_t y) override;
	void drawColoredSpriteScaled(std::uint32_t baseId, std::uint32_t maskId, std::int32_t dstX, std::int32_t dstY,
		std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH,
		const OutfitColouring& colouring) override;
	void drawColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::int32_t x, std::int32_t y,
		const OutfitColouring& colouring) override;

	void drawAutomapArea(std::int32_t areaKey, bool& dirty, const std::uint8_t* pixels, std::int32_t dstX,
		std::int32_t dstY, std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY,
		std::int32_t srcW, std::int32_t srcH) override;

	// What the back end has decided, for the statistics and for tests: whether drawing goes through
	// the back buffer, the skin region cut at a source position (null when none), and the size of
	// the intermediate image of filter mode 2 (0 x 0 before the first such frame).
	bool usesBackBuffer() const { return m_usesBackBuffer; }
	const SkinRegion* findSkinRegion(std::int32_t srcX, std::int32_t srcY) const;
	std::uint32_t getPrescaleWidth() const { return m_prescaleWidth; }
	std::uint32_t getPrescaleHeight() const { return m_prescaleHeight; }
	const SoftwareTextCache& getKeptTexts() const { return m_texts; }
	MakingBudget& getMakingBudget() { return m_making; }
	const SpriteSlots& getSpriteSlots() const { return m_sprites.getSlots(); }

private:
	// A new width x height ARGB8888 image in the image format; null when it cannot be made.
	SDL_Surface* createImage(std::int32_t width, std::int32_t height);
	// A copy of the image in the image format, or null when the image format is 0 or already the
	// image's.
	SDL_Surface* convertToImageFormat(SDL_Surface* image);
	// Wraps blue-green-red-alpha pixels (rows of 4 x width bytes) in an image that owns them, in the
	// image format. The pixels are freed when no image can be made.
	SDL_Surface* wrapPixels(std::uint8_t* pixels, std::int32_t width, std::int32_t height);
	// The sheet's image from the picture table, loaded on first use; null for a sheet that cannot
	// be had.
	SDL_Surface* getPictureImage(std::uint16_t sheet, SDL_BlendMode blendMode);
	SDL_Surface* loadPictureImage(std::uint16_t sheet, SDL_BlendMode blendMode);
	SDL_Surface* createSkinRegion(SDL_Surface* sheetImage, std::int32_t x, std::int32_t y, std::int32_t w,
		std::int32_t h);
	// Where a region of a sheet is blitted from: for the skin its own cut-out image at (0, 0) when
	// the first request at that position was at least as large, else the sheet at (x, y).
	SDL_Surface* pictureSource(std::uint16_t sheet, SDL_Surface* sheetImage, SDL_Rect& source);

	void drawCachedSprite(const SpriteRequest& request, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW,
		std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH);

	SDL_Surface* acquireAutomapImage(std::int32_t areaKey);
	void uploadAutomapArea(SDL_Surface* image, const std::uint8_t* pixels);
	bool drawGameViewPrescaled(std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH,
		std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH);

	// The back buffer when used, else the window surface as SDL hands it out now.
	SDL_Surface* getScreenImage() const;
	// Creates the back buffer in the window's client size; false when it cannot be made.
	bool createBackBuffer(std::int32_t width, std::int32_t height);
	// fillRect's rules for one bar of a rectangle or outline.
	void fillBar(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t r, std::uint32_t g,
		std::uint32_t b, std::uint32_t a);

	tsl::robin_map<std::uint32_t, SkinRegion, MixedHash> m_skinRegions;
	tsl::robin_map<std::int32_t, SDL_Surface*, MixedHash> m_automapImages;
	// What the sprite and the text cache may make in a frame, shared by both.
	MakingBudget m_making;
	SoftwareSpriteCache m_sprites;
	SoftwareTextCache m_texts;
	KeyRingQueue<std::int32_t, 16> m_automapQueue;
	SDL_Surface** m_pictures = nullptr;
	std::uint16_t m_pictureCount = 0;
	char* m_adapterName = nullptr;
	SDL_Surface* m_backBuffer = nullptr;
	SDL_Surface* m_gameView = nullptr;
	SDL_Surface* m_target = nullptr;
	SDL_Surface* m_background = nullptr;
	SDL_Surface* m_prescale = nullptr;
	std::uint32_t m_memoryMB = 0;
	std::uint32_t m_imageFormat = 0;
	std::uint32_t m_prescaleWidth = 0;
	std::uint32_t m_prescaleHeight = 0;
	bool m_usesBackBuffer = false;
};
