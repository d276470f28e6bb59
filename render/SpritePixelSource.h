#pragma once

#include "render/SpriteRequest.h"

#include <cstdint>
#include <functional>

// Where a back end's sprite cache gets its pixels: the engine's sprite readers, bound with the
// back end's byte order. Each reader writes 32 x 32 pixels of 4 bytes over the cache's buffer, which
// the cache keeps from one sprite to the next, and returns false when the sprite cannot be had.
struct SpritePixelSource
{
	// The highest valid sprite id of the loaded sprite source.
	std::function<std::uint32_t()> spriteCount;
	std::function<bool(std::uint32_t spriteId, std::uint8_t* pixels)> readSprite;
	std::function<bool(std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors, std::uint8_t* pixels)>
		readColoredSprite;

	bool read(const SpriteRequest& request, std::uint8_t* pixels) const
	{
		return request.colored ? readColoredSprite(request.spriteId, request.maskId, request.colouring.colors, pixels)
							   : readSprite(request.spriteId, pixels);
	}
};

// The engine's sprite readers and the loaded sprite count, with pixels in blue-green-red-alpha
// order when bgra is set.
SpritePixelSource engineSpritePixelSource(bool bgra);
