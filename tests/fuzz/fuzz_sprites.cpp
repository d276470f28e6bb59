// The classic sprite reader over arbitrary file bytes: every sprite the header counts (the first
// few) decodes in both byte orders without reading or writing outside its buffers. The pixels go
// into memory of exactly one sprite's size, kept from sprite to sprite as the sprite caches keep it.

#include "FuzzInputFile.h"
#include "game/Game.h"
#include "world/SpriteCatalog.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	static FuzzInputFile input("fuzz_sprites");
	const std::string& path = input.hold(data, size);
	std::vector<std::uint8_t> pixels(SPRITE_BYTES);
	for(bool u32Count : {false, true})
	{
		u32Count ? g_game.enableFeature(FeatureSpriteIdsU32) : g_game.disableFeature(FeatureSpriteIdsU32);
		if(!g_spriteCatalog.loadSpriteFile(path))
			continue;
		for(std::uint32_t sprite = 1; sprite <= std::min<std::uint32_t>(g_spriteCount, 8); ++sprite)
		{
			g_spriteCatalog.readSprite(sprite, true, pixels.data());
			g_spriteCatalog.readSprite(sprite, false, pixels.data());
		}
		g_spriteCatalog.unload();
	}
	return 0;
}
