#pragma once

#include "render/Surface.h"

#include <cstdint>
#include <string>
#include <vector>

// One call a RecordingSurface received: the operation's name, its numeric arguments in order
// (pointers left out), for drawText and drawKeptText the text of the drawn range and the four glyph tables as
// passed (they point into the caller's font, so they are read while it lives), and for the coloured
// sprites' draws the whole colouring, of which the arguments hold the colours.
struct SurfaceCall
{
	std::string operation;
	std::vector<std::int64_t> arguments;
	std::string text;
	const std::int16_t* glyphX = nullptr;
	const std::int16_t* glyphY = nullptr;
	const std::int16_t* glyphWidth = nullptr;
	const std::int16_t* glyphHeight = nullptr;
	OutfitColouring colouring = 0;
};

// A surface that draws nothing and records every call with its arguments, in call order, for
// tests of code that draws. The four information getters answer without being recorded;
// createDevice succeeds.
class RecordingSurface : public Surface
{
public:
	std::vector<SurfaceCall> m_calls;

	// The recorded calls of one operation, in order.
	std::vector<SurfaceCall> callsTo(const std::string& operation) const;
	// The names of all recorded operations, in order.
	std::vector<std::string> operations() const;

	bool createDevice() override;
	const char* getEngineName() override { return "Recording"; }
	const char* getApiText() override { return "Recording"; }
	const char* getAdapterName() override { return "None"; }
	std::uint32_t getMemoryMB() override { return 0; }
	void Init() override;
	void onResize(std::int32_t width, std::int32_t height) override;
	void flushCaches() override;
	std::uint8_t* readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra) override;
	void beginFrame() override;
	void endFrame() override;
	void keepPresentedFrames(bool keep) override;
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
	// Arguments: sheet, x, y, begin, end, r, g, b.
	void drawText(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text, size_t begin, size_t end,
		std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX, const std::int16_t* glyphY,
		const std::int16_t* glyphWidth, const std::int16_t* glyphHeight) override;
	// Recorded as drawText is.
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
		std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
		std::int32_t srcH, const OutfitColouring& colouring) override;
	void drawColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::int32_t x, std::int32_t y,
		const OutfitColouring& colouring) override;
	// Arguments: area key, dirty flag, dstX, dstY, dstW, dstH, srcX, srcY, srcW, srcH.
	void drawAutomapArea(std::int32_t areaKey, bool& dirty, const std::uint8_t* pixels, std::int32_t dstX,
		std::int32_t dstY, std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY,
		std::int32_t srcW, std::int32_t srcH) override;

private:
	void record(const char* operation, std::vector<std::int64_t> arguments, std::string text = std::string());
	void recordText(const char* operation, std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text,
		size_t begin, size_t end, std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX,
		const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight);
};
