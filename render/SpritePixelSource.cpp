#include "render/SpritePixelSource.h"

#include "engine/Engine.h"
#include "world/SpriteCatalog.h"

SpritePixelSource engineSpritePixelSource(bool bgra)
{
	SpritePixelSource source;
	source.spriteCount = [] { return g_spriteCount; };
	source.loadSprite = [bgra](std::uint32_t spriteId) { return Engine::loadSprite(spriteId, bgra); };
	source.loadColoredSprite = [bgra](std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors) {
		return Engine::loadColoredSprite(baseId, maskId, outfitColors, bgra);
	};
	return source;
}
