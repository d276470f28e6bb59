/*
 * Reads pictures and sprites as pixels in the channel order the caller picks; a coloured outfit is
 * two plain sprite reads, base and mask, combined in the caller's buffer.
 */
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

bool Engine::readSprite(std::uint32_t spriteId, bool bgra, std::uint8_t* pixels)
{
	// Valid ids run from 1 to g_spriteCount inclusive; others fail before the catalog is asked.
	return spriteId != 0 && spriteId <= g_spriteCount && g_spriteCatalog.readSprite(spriteId, bgra, pixels);
}

bool Engine::readColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors, bool bgra,
	std::uint8_t* pixels)
{
	std::uint8_t mask[SPRITE_BYTES];
	// If only the mask fails, pixels already holds the uncoloured base.
	if(!readSprite(baseId, bgra, pixels) || !readSprite(maskId, bgra, mask))
		return false;
	float factors[OUTFIT_PARTS][3];
	for(int part = 0; part < OUTFIT_PARTS; ++part)
	{
		// One byte per part, lowest first: 0x0201 gives part 0 index 1 and part 1 index 2.
		std::uint8_t colorIndex = std::uint8_t(outfitColors >> (part * 8));
		outfitColorToRgbFloat(colorIndex, factors[part][0], factors[part][1], factors[part][2]);
	}
	colorOutfitPixels(pixels, mask, factors, bgra);
	return true;
}
