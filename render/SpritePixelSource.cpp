/*
 * Binds the engine's sprite readers to one byte order; the sprite count is read from its global at
 * each call, never stored.
 */
#include "render/SpritePixelSource.h"

#include "engine/Engine.h"
#include "world/SpriteCatalog.h"

SpritePixelSource engineSpritePixelSource(bool bgra)
{
	SpritePixelSource source;
	source.spriteCount = [] { return g_spriteCount; };
	// Captures bgra by value, as the reader outlives this call.
	source.readSprite = [bgra](std::uint32_t spriteId, std::uint8_t* pixels) {
		return Engine::readSprite(spriteId, bgra, pixels);
	};
	source.readColoredSprite = [bgra](std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors,
								   std::uint8_t* pixels) {
		return Engine::readColoredSprite(baseId, maskId, outfitColors, bgra, pixels);
	};
	return source;
}
