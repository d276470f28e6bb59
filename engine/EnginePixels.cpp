#include "engine/Engine.h"

#include "engine/Globals.h"
#include "engine/OutfitColoring.h"
#include "engine/PictureFile.h"
#include "foundation/ColorHelpers.h"
#include "world/SpriteCatalog.h"

namespace
{
const std::size_t SPRITE_BYTES = 32 * 32 * 4;

// The pixels that read writes, in a new buffer; null when it cannot be allocated or read fails.
template <typename Read> std::uint8_t* inNewBuffer(Read read)
{
	auto* pixels = static_cast<std::uint8_t*>(SDL_malloc(SPRITE_BYTES));
	if(pixels && !read(pixels))
	{
		SDL_free(pixels);
		return nullptr;
	}
	return pixels;
}
}

std::uint8_t* Engine::loadPicture(std::uint16_t index, bool bgra, std::uint32_t& width, std::uint32_t& height)
{
	return loadPictureFromFile(g_pictureFile, g_pictureCount, index, bgra, width, height);
}

std::uint8_t* Engine::loadSprite(std::uint32_t spriteId, bool bgra)
{
	return inNewBuffer([&](std::uint8_t* pixels) { return readSprite(spriteId, bgra, pixels); });
}

std::uint8_t* Engine::loadColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors,
	bool bgra)
{
	return inNewBuffer(
		[&](std::uint8_t* pixels) { return readColoredSprite(baseId, maskId, outfitColors, bgra, pixels); });
}

bool Engine::readSprite(std::uint32_t spriteId, bool bgra, std::uint8_t* pixels)
{
	return spriteId != 0 && spriteId <= g_spriteCount && g_spriteCatalog.readSprite(spriteId, bgra, pixels);
}

bool Engine::readColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors, bool bgra,
	std::uint8_t* pixels)
{
	std::uint8_t mask[SPRITE_BYTES];
	if(!readSprite(baseId, bgra, pixels) || !readSprite(maskId, bgra, mask))
		return false;
	float factors[OUTFIT_PARTS][3];
	for(int part = 0; part < OUTFIT_PARTS; ++part)
	{
		std::uint8_t colorIndex = std::uint8_t(outfitColors >> (part * 8));
		outfitColorToRgbFloat(colorIndex, factors[part][0], factors[part][1], factors[part][2]);
	}
	colorOutfitPixels(pixels, mask, factors, bgra);
	return true;
}
