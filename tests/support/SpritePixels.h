#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class SpriteCatalog;

// A sprite's pixels as a reader writes them over memory the caller keeps, or none where the reader
// gives false.
using SpritePixels = std::optional<std::vector<std::uint8_t>>;

// From a sprite catalog itself, without the engine's check of the id against the loaded count.
SpritePixels readSpritePixels(SpriteCatalog& catalog, std::uint32_t spriteId, bool bgra);
// Through the engine, as the back ends read them.
SpritePixels readSpritePixels(std::uint32_t spriteId, bool bgra);
SpritePixels readColoredSpritePixels(std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors,
	bool bgra);
