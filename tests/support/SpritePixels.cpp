/*
 * Gives the catalog's and the engine's sprite readers one form of result: each function wraps its
 * read in a lambda, and pixelsOf supplies the buffer and turns a false into no pixels.
 */
#include "support/SpritePixels.h"

#include "engine/Engine.h"
#include "world/SpriteCatalog.h"

namespace
{
template <typename Read> SpritePixels pixelsOf(Read read)
{
	// Starts zeroed, so bytes the reader leaves alone come out as 0.
	std::vector<std::uint8_t> pixels(SPRITE_BYTES);
	if(!read(pixels.data()))
		return std::nullopt;
	return pixels;
}
}

SpritePixels readSpritePixels(SpriteCatalog& catalog, std::uint32_t spriteId, bool bgra)
{
	return pixelsOf([&](std::uint8_t* pixels) { return catalog.readSprite(spriteId, bgra, pixels); });
}

SpritePixels readSpritePixels(std::uint32_t spriteId, bool bgra)
{
	return pixelsOf([&](std::uint8_t* pixels) { return Engine::readSprite(spriteId, bgra, pixels); });
}

SpritePixels readColoredSpritePixels(std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors,
	bool bgra)
{
	return pixelsOf([&](std::uint8_t* pixels) {
		return Engine::readColoredSprite(baseId, maskId, outfitColors, bgra, pixels);
	});
}
