#pragma once

#include <cstdint>

// Where sprite pixels come from: the classic sprite file or the asset catalog, once their readers
// exist. Until then the catalog has no source and no sprites; tests install a source of their own.
class SpriteSource
{
public:
	virtual ~SpriteSource() = default;
	// Sprite ids 1 to the count are valid.
	virtual std::uint32_t getSpriteCount() const = 0;
	// A new 32 x 32 buffer of 4 bytes per pixel (BGRA or RGBA) from SDL_malloc, or null.
	virtual std::uint8_t* getSpritePixels(std::uint32_t spriteId, bool bgra) = 0;
};

// The one global source of sprite pixels. The engine checks ids against the count before asking.
class SpriteCatalog
{
public:
	// A new 4096-byte buffer in blue-green-red-alpha or red-green-blue-alpha order, which the
	// caller frees with SDL_free; null without a source or when the source has no pixels for it.
	std::uint8_t* getSpriteBgra(std::uint32_t spriteId);
	std::uint8_t* getSpriteRgba(std::uint32_t spriteId);
	// 0 without a source.
	std::uint32_t getSpriteCount() const;

	// Replaces the source (not owned; null removes it) and returns the previous one.
	SpriteSource* setSource(SpriteSource* source);

private:
	SpriteSource* m_source = nullptr;
};

extern SpriteCatalog g_spriteCatalog;
