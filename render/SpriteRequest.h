#pragma once

#include "render/OutfitColouring.h"
#include "render/SpriteKey.h"

#include <cstdint>

// One sprite as a draw asks for it: a plain sprite, or an outfit sprite that its mask colours with
// the outfit colours, with what stands in while that colouring waits (see OutfitColouring).
struct SpriteRequest
{
	// The sprite, or the outfit sprite's base sprite.
	std::uint32_t spriteId;
	std::uint32_t maskId;
	bool colored;
	// Colours 0 and nothing before them for a plain sprite.
	OutfitColouring colouring;

	static SpriteRequest plain(std::uint32_t spriteId) { return {spriteId, 0, false, 0}; }
	static SpriteRequest coloredSprite(std::uint32_t baseId, std::uint32_t maskId, const OutfitColouring& colouring)
	{
		return {baseId, maskId, true, colouring};
	}

	std::uint64_t key() const { return colored ? coloredSpriteKey(spriteId, colouring.colors) : spriteKey(spriteId); }
};
