#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

// Bit masks of the flag word, tested with ThingType::hasFlag.
namespace ThingFlag
{
const std::uint64_t AnimateAlways = std::uint64_t(1) << 27;
}

// One way of drawing a thing type: its size in squares, its drawn size and its sprites for every
// layer, pattern and animation phase.
struct FrameGroup
{
	// Sprite ids in the order getSpriteId computes: x fastest, then y, layer, the three patterns,
	// and the phase slowest.
	std::vector<std::uint32_t> m_sprites;
	std::uint8_t m_width = 0;
	std::uint8_t m_height = 0;
	// The drawn size in pixels; larger than 32 for types bigger than one square.
	std::uint8_t m_exactSize = 32;
	std::uint8_t m_layers = 0;
	std::uint8_t m_patternX = 0;
	std::uint8_t m_patternY = 0;
	std::uint8_t m_patternZ = 0;
	std::uint8_t m_phases = 0;
};

// The description of one item, outfit, effect or missile type, as far as the interface draws it
// yet: group 0 is the idle look, group 1 the moving one.
class ThingType
{
public:
	// The sprite of square (x, y) counted leftwards and upwards from the anchor square, or 0 when
	// the combination lies outside the sprite list. The arguments are not bounded one by one: one
	// at or above its count runs into the next place, as the files lay the sprites out.
	std::uint32_t getSpriteId(std::uint8_t group, std::uint8_t x, std::uint8_t y, std::uint8_t layer,
		std::uint8_t patternX, std::uint8_t patternY, std::uint8_t patternZ, std::uint8_t phase) const;

	// True when any bit of the mask is set.
	bool hasFlag(std::uint64_t mask) const { return (m_flags & mask) != 0; }

	std::uint64_t m_flags = 0;
	FrameGroup m_frameGroups[2];
};
