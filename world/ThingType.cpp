/*
 * Looks sprites up in a frame group's flat list and frees the animators of a type.
 */
#include "world/ThingType.h"

#include "world/Animator.h"

std::uint32_t ThingType::getSpriteId(std::uint8_t group, std::uint8_t x, std::uint8_t y, std::uint8_t layer,
	std::uint8_t patternX, std::uint8_t patternY, std::uint8_t patternZ, std::uint8_t phase) const
{
	if(group > 1)
		return 0;
	const FrameGroup& frames = m_frameGroups[group];
	// Each step multiplies by the next count and adds its index. With width 2 and all other counts
	// 1, patternX 3 and x 1 give 3 * 2 + 1 = 7. Seven byte-sized factors fit in 64 bits.
	std::uint64_t index = phase;
	index = index * frames.m_patternZ + patternZ;
	index = index * frames.m_patternY + patternY;
	index = index * frames.m_patternX + patternX;
	index = index * frames.m_layers + layer;
	index = index * frames.m_height + y;
	index = index * frames.m_width + x;
	return index < frames.m_sprites.size() ? frames.m_sprites[std::size_t(index)] : 0;
}

void ThingType::deleteAnimators()
{
	Animator* idle = m_frameGroups[0].m_animator;
	Animator* moving = m_frameGroups[1].m_animator;
	delete idle;
	// Both groups may hold the same Animator, which must be deleted once.
	if(moving != idle)
		delete moving;
	// Cleared so that a second call deletes only null pointers.
	m_frameGroups[0].m_animator = nullptr;
	m_frameGroups[1].m_animator = nullptr;
}
