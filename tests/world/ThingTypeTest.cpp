#include "world/ThingType.h"

#include <gtest/gtest.h>

TEST(ThingType, SpriteIdsFollowTheFileOrderAndAreZeroOutsideTheList)
{
	// Two squares wide, two layers, two x patterns: x fastest, then y, layer, pattern x.
	ThingType type;
	FrameGroup& frames = type.m_frameGroups[0];
	frames.m_width = 2;
	frames.m_height = 1;
	frames.m_layers = 2;
	frames.m_patternX = 2;
	frames.m_patternY = 1;
	frames.m_patternZ = 1;
	frames.m_phases = 1;
	frames.m_sprites = {1, 2, 3, 4, 5, 6, 7, 8};
	EXPECT_EQ(type.getSpriteId(0, 0, 0, 0, 0, 0, 0, 0), 1u);
	EXPECT_EQ(type.getSpriteId(0, 1, 0, 1, 0, 0, 0, 0), 4u);
	EXPECT_EQ(type.getSpriteId(0, 1, 0, 1, 1, 0, 0, 0), 8u);
	// A phase past the last runs off the end of the list; the moving group has no sprites; there
	// is no third group.
	EXPECT_EQ(type.getSpriteId(0, 0, 0, 0, 0, 0, 0, 1), 0u);
	EXPECT_EQ(type.getSpriteId(1, 0, 0, 0, 0, 0, 0, 0), 0u);
	EXPECT_EQ(type.getSpriteId(2, 0, 0, 0, 0, 0, 0, 0), 0u);
}
