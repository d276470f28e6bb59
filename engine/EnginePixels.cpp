#include "engine/Engine.h"

#include "engine/Globals.h"
#include "engine/OutfitColoring.h"
#include "engine/PictureFile.h"
#include "foundation/ColorHelpers.h"
#include "world/SpriteCatalog.h"

std::uint8_t* Engine::loadPicture(std::uint16_t index, bool bgra, std::uint32_t& width, std::uint32_t& height)
{
	return loadPictureFromFile(g_pictureFile, g_pictureCount, index, bgra, width, height);
}

std::uint8_t* Engine::loadSprite(std::uint32_t spriteId, bool bgra)
{
	if(spriteId == 0 || spriteId > g_spriteCount)
		return nullptr;
	return bgra ? g_spriteCatalog.readSpriteBGRA(spriteId) : g_spriteCatalog.readSpriteRGBA(spriteId);
}

std::uint8_t* Engine::loadColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors,
	bool bgra)
{
	std::uint8_t* base = loadSprite(baseId, bgra);
	if(!base)
		return nullptr;
	std::uint8_t* mask = loadSprite(maskId, bgra);
	if(!mask)
	{
		SDL_free(base);
		return nullptr;
	}
	float factors[OUTFIT_PARTS][3];
	for(int part = 0; part < OUTFIT_PARTS; ++part)
	{
		std::uint8_t colorIndex = std::uint8_t(outfitColors >> (part * 8));
		outfitColorToRgbFloat(colorIndex, factors[part][0], factors[part][1], factors[part][2]);
	}
	colorOutfitPixels(base, mask, factors, bgra);
	SDL_free(mask);
	return base;
}
