#pragma once

#include <cstdint>

// The cache key of a sprite image. An outfit sprite is keyed by its colours and base sprite only:
// the mask never changes for a base sprite, so two draws that differ only in the mask share one
// cached image.
inline std::uint64_t spriteKey(std::uint32_t spriteId)
{
	return spriteId;
}

inline std::uint64_t coloredSpriteKey(std::uint32_t baseId, std::uint32_t outfitColors)
{
	return std::uint64_t(outfitColors) << 32 | baseId;
}
