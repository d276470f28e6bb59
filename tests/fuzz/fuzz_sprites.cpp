// The classic sprite reader over arbitrary file bytes: every sprite the header counts (the first
// few) decodes in both byte orders without reading or writing outside its buffers. The pixels go
// into memory of exactly one sprite's size, kept from sprite to sprite as the sprite caches keep it.

#include "game/Game.h"
#include "world/SpriteCatalog.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	static const std::string path = "/tmp/fuzz_sprites_" + std::to_string(getpid()) + ".bin";
	FILE* file = std::fopen(path.c_str(), "wb");
	if(!file)
		return 0;
	std::fwrite(data, 1, size, file);
	std::fclose(file);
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
