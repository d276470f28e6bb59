#pragma once

#include "render/OutfitColouring.h"

#include <cstddef>
#include <cstdint>

// The one drawing interface of the client; every back end implements all of it. Calls are
// immediate in painter's order: a back end may queue them, but draws them in call order before the
// frame is shown. Only the main thread calls it.
//
// Conventions every operation keeps:
// - Coordinates and sizes are signed pixels from the top-left corner of the current target;
//   rectangles come as x, y, width, height.
// - Colour components are bytes passed in unsigned integers (only the low byte counts); alpha 0
//   draws nothing, 255 is opaque.
// - A sheet is a picture of the picture file; a sprite id runs from 1 to the sprite count, and an
//   id above it draws nothing.
// - Outfit colours are four colour indices packed feet << 24 | legs << 16 | body << 8 | head.
// - Light bytes are rows of red, green, blue cells; automap pixels are 65536 colour indices of a
//   256 x 256 area, column x and row y at x * 256 + y.
// - Glyph tables are 256 entries each, indexed by character; entry 0 of the x table is the spacing
//   after every character, entry 0 of the height table the line height.
class Surface
{
public:
	virtual ~Surface() = default;

	// Device and resources. createDevice shows its own non-fatal error box and returns false when
	// the back end cannot start; the engine then tries the next one. Init creates the picture
	// table, the 480 x 352 game-view target and the caches, and ends the program when memory runs
	// out. flushCaches drops cached sprites and automap areas, as a login loads other sprites, in
	// no longer than a frame takes: what holds them (a GPU back end's texture pages) stays.
	virtual bool createDevice() = 0;
	virtual const char* getEngineName() = 0;
	virtual const char* getApiText() = 0;
	virtual const char* getAdapterName() = 0;
	virtual std::uint32_t getMemoryMB() = 0;
	virtual void Init() = 0;
	virtual void onResize(std::int32_t width, std::int32_t height) = 0;
	virtual void flushCaches() = 0;

	// The screen as last presented: width * height pixels of 4 bytes, rows top to bottom, from
	// SDL_malloc (the caller frees it with SDL_free). bgra tells blue-green-red-alpha from
	// red-green-blue-alpha. Null on any failure. A back end whose screen is undefined once presented
	// (OpenGL's back buffer after the swap) copies each frame before presenting it while keeping is
	// on, and has nothing to read while it is off (the default, which costs nothing).
	virtual std::uint8_t* readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra) = 0;
	virtual void keepPresentedFrames(bool) {}

	// Frame and targets. beginFrame makes the screen current; endFrame draws what is queued and
	// presents. beginGameView makes the game-view target current and clears it to black;
	// beginScreen returns to the screen.
	virtual void beginFrame() = 0;
	virtual void endFrame() = 0;

	// Multiply the current target by the light grid, Gouraud-shaded or smoothed per quarter cell.
	virtual void drawLightMap(const std::uint8_t* light, std::int32_t x, std::int32_t y, std::int32_t cellSize,
		std::int32_t columns, std::int32_t rows) = 0;
	virtual void drawLightMapSmooth(const std::uint8_t* light, std::int32_t x, std::int32_t y, std::int32_t cellSize,
		std::int32_t columns, std::int32_t rows) = 0;

	// Copies a region of the game-view target scaled onto the current target with the engine's
	// filter mode (and sharpening where the back end has it).
	virtual void drawGameView(std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH,
		std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH) = 0;
	virtual void beginGameView() = 0;
	virtual void beginScreen() = 0;
	virtual void setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) = 0;
	virtual void resetClipRect() = 0;

	// Shapes. The outline is four bars inside the rectangle that never overlap.
	virtual void drawRectOutline(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t thickness,
		std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) = 0;
	virtual void fillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t r,
		std::uint32_t g, std::uint32_t b, std::uint32_t a) = 0;

	// Draws text[begin, end) in the font sheet from (x, y): 10 starts a new line at x, 13 returns
	// to x, 14 r g b switches the colour, 15 restores the base colour.
	virtual void drawText(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text, size_t begin, size_t end,
		std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX, const std::int16_t* glyphY,
		const std::int16_t* glyphWidth, const std::int16_t* glyphHeight) = 0;
	// As drawText, for a text drawn again unchanged frame after frame, as the texts over the map are:
	// the back end may keep an image of it while it is drawn in every frame, found again by the text,
	// the colour, the sheet and the glyph tables' addresses (so the tables must not change while the
	// surface lives).
	virtual void drawKeptText(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text, size_t begin,
		size_t end, std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX,
		const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight) = 0;

	// Pictures, blended by their own alpha.
	virtual void drawPictureScaled(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
		std::int32_t srcH, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH) = 0;
	virtual void drawPictureTiled(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t tileW,
		std::int32_t tileH, std::int32_t dstX, std::int32_t dstY, std::int32_t areaW, std::int32_t areaH) = 0;
	virtual void drawPicture(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t dstX,
		std::int32_t dstY, std::int32_t w, std::int32_t h) = 0;

	// Sprites, always blended; a sprite that cannot be loaded draws nothing.
	virtual void drawSpriteScaled(std::uint32_t spriteId, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW,
		std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH) = 0;
	virtual void drawSprite(std::uint32_t spriteId, std::int32_t x, std::int32_t y) = 0;
	virtual void drawColoredSpriteScaled(std::uint32_t baseId, std::uint32_t maskId, std::int32_t dstX,
		std::int32_t dstY, std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY,
		std::int32_t srcW, std::int32_t srcH, const OutfitColouring& colouring) = 0;
	virtual void drawColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::int32_t x, std::int32_t y,
		const OutfitColouring& colouring) = 0;

	// One 256 x 256 automap area, cached per key; a set dirty flag (or a new key) rebuilds the
	// image from the pixels, and the flag is cleared afterwards.
	virtual void drawAutomapArea(std::int32_t areaKey, bool& dirty, const std::uint8_t* pixels, std::int32_t dstX,
		std::int32_t dstY, std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY,
		std::int32_t srcW, std::int32_t srcH) = 0;
};
