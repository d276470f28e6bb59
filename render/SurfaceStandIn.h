/*
 * Fills the Surface interface with do-nothing overrides, so an engine name can be constructed and
 * asked for a device like a working back end and then fail. Drawing, clipping, resize and frame
 * calls have empty bodies and may come in any order, while the queries return fixed values. The
 * one piece of state is the engine name pointer, which createDevice logs and getEngineName hands
 * back.
 */
#pragma once

#include "render/Surface.h"

// A back end that does not exist in this build: it draws nothing, and createDevice declines
// without an error box, leaving a line in the diagnostics log, so the selector moves on quietly.
class SurfaceStandIn : public Surface
{
public:
	// Stores the pointer without copying the characters, so the string must outlive the object, as
	// a literal does. It must not be null, because createDevice builds a std::string from it.
	explicit SurfaceStandIn(const char* engineName) : m_engineName(engineName) {}

	bool createDevice() override;
	const char* getEngineName() override { return m_engineName; }
	// Empty strings rather than null, here and for the adapter, so the result can be read as a C
	// string.
	const char* getApiText() override { return ""; }
	const char* getAdapterName() override { return ""; }
	std::uint32_t getMemoryMB() override { return 0; }
	void Init() override {}
	void onResize(std::int32_t, std::int32_t) override {}
	void flushCaches() override {}
	// Null means no pixels; the three reference arguments keep the values the caller gave them, so
	// they say nothing about a picture.
	std::uint8_t* readScreenPixels(std::int32_t&, std::int32_t&, bool&) override { return nullptr; }
	void beginFrame() override {}
	void endFrame() override {}
	void drawLightMap(const std::uint8_t*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
	void drawLightMapSmooth(const std::uint8_t*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
		std::int32_t) override {}
	void drawGameView(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
		std::int32_t) override {}
	void beginGameView() override {}
	void beginScreen() override {}
	void setClipRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
	void resetClipRect() override {}
	void drawRectOutline(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint32_t,
		std::uint32_t, std::uint32_t, std::uint32_t) override {}
	void fillRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint32_t, std::uint32_t, std::uint32_t,
		std::uint32_t) override {}
	void drawText(std::uint16_t, std::int32_t, std::int32_t, const char*, size_t, size_t, std::uint32_t, std::uint32_t,
		std::uint32_t, const std::int16_t*, const std::int16_t*, const std::int16_t*, const std::int16_t*) override {}
	void drawKeptText(std::uint16_t, std::int32_t, std::int32_t, const char*, size_t, size_t, std::uint32_t,
		std::uint32_t, std::uint32_t, const std::int16_t*, const std::int16_t*, const std::int16_t*,
		const std::int16_t*) override {}
	void drawPictureScaled(std::uint16_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
		std::int32_t, std::int32_t, std::int32_t) override {}
	void drawPictureTiled(std::uint16_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
		std::int32_t, std::int32_t, std::int32_t) override {}
	void drawPicture(std::uint16_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
		std::int32_t) override {}
	void drawSpriteScaled(std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
		std::int32_t, std::int32_t, std::int32_t) override {}
	void drawSprite(std::uint32_t, std::int32_t, std::int32_t) override {}
	void drawColoredSpriteScaled(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
		std::int32_t, std::int32_t, std::int32_t, std::int32_t, const OutfitColouring&) override {}
	void drawColoredSprite(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t, const OutfitColouring&) override {}
	// The bool reference is left as it came in, and the pixel pointer is not read.
	void drawAutomapArea(std::int32_t, bool&, const std::uint8_t*, std::int32_t, std::int32_t, std::int32_t,
		std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}

private:
	// Not owned: nothing here frees it.
	const char* m_engineName;
};
