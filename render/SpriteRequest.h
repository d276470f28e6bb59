#pragma once

#include "render/SpriteKey.h"

#include <cstdint>

// One sprite as a draw asks for it: a plain sprite, or an outfit sprite that its mask colours with
// the outfit colours.
struct SpriteRequest
{
	// The sprite, or the outfit sprite's base sprite.
	std::uint32_t spriteId;
	std::uint32_t maskId;
	std::uint32_t outfitColors;
	bool colored;

	static SpriteRequest plain(std::uint32_t spriteId) { return {spriteId, 0, 0, false}; }
	static SpriteRequest coloredSprite(std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors)
	{
		return {baseId, maskId, outfitColors, true};
	}

	std::uint64_t key() const { return colored ? coloredSpriteKey(spriteId, outfitColors) : spriteKey(spriteId); }
};
