#pragma once

#include "render/SpriteRequest.h"

#include <cstdint>
#include <functional>

// Where a back end's sprite cache gets its pixels: the engine's sprite loaders, bound with the
// back end's byte order. Each loader returns 32 x 32 pixels of 4 bytes from SDL_malloc, which the
// cache frees, or null when the sprite cannot be had.
struct SpritePixelSource
{
	// The highest valid sprite id of the loaded sprite source.
	std::function<std::uint32_t()> spriteCount;
	std::function<std::uint8_t*(std::uint32_t spriteId)> loadSprite;
	std::function<std::uint8_t*(std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors)>
		loadColoredSprite;

	std::uint8_t* load(const SpriteRequest& request) const
	{
		return request.colored ? loadColoredSprite(request.spriteId, request.maskId, request.outfitColors)
							   : loadSprite(request.spriteId);
	}
};

// The engine's sprite loaders and the loaded sprite count, with pixels in blue-green-red-alpha
// order when bgra is set.
SpritePixelSource engineSpritePixelSource(bool bgra);
