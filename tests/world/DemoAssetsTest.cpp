/*
 * Writes the demo asset files for one client version into a temporary folder, loads them back into
 * the global sprite catalog and thing type database, and checks the result against the ids and
 * shapes expected of the demo set. The tests reach loaded types through a shared lookup helper or
 * walk the database directly. Client version and game features are set before the files are
 * written and read. As these are globals that outlive a test, the fixture resets them afterwards.
 */
#include "engine/Globals.h"
#include "game/Game.h"
#include "support/SpritePixels.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/DemoIds.h"
#include "world/ClassicThingTypeFile.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <gtest/gtest.h>

namespace
{
class DemoAssets : public ::testing::TestWithParam<std::uint32_t>
{
protected:
	void SetUp() override
	{
		g_clientVersion = GetParam();
		g_game.setupFeatures(GetParam(), GetParam());
		std::string error;
		// A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown still
		// runs, possibly with only part of the set loaded.
		ASSERT_TRUE(writeDemoAssets(m_folder.path(), GetParam(), error)) << error;
		ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(m_folder.file("Data.bin")));
		ASSERT_TRUE(loadThingTypes(g_thingTypes, m_folder.file("Data3.bin")));
	}

	void TearDown() override
	{
		g_spriteCatalog.unload();
		g_thingTypes.unload();
		g_clientVersion = 772;
		g_game.setupFeatures(772, 772);
	}

	// A missing type is reported as a failure without ending the test. The caller then gets an
	// empty type, so it can bind the reference and go on to its other checks.
	const ThingType& type(std::int32_t category, std::uint16_t id)
	{
		const ThingType* found = g_thingTypes.getThingType(category, id);
		EXPECT_NE(found, nullptr) << category << " " << id;
		// Static, because the returned reference must outlive the call.
		static const ThingType none;
		return found ? *found : none;
	}

	TempFolder m_folder;
};
}

TEST_P(DemoAssets, TypesLoadWithTheirFlagsAndShapes)
{
	EXPECT_TRUE(g_thingTypes.isLoaded());
	EXPECT_EQ(g_datSignature, DemoIds::THING_TYPE_SIGNATURE);
	EXPECT_EQ(g_sprSignature, DemoIds::SPRITE_SIGNATURE);
	// Each row lists flags an item must have. The comparison masks with the same flags, so further
	// flags on the loaded type do not fail it.
	const struct
	{
		std::uint16_t id;
		std::uint64_t flags;
	} items[] = {
		{DemoIds::GRASS, ThingFlag::Ground | ThingFlag::MinimapColor},
		{DemoIds::WATER, ThingFlag::Ground | ThingFlag::NotWalkable | ThingFlag::AnimateAlways},
		{DemoIds::WALL_HORIZONTAL, ThingFlag::NotWalkable | ThingFlag::BlockSight | ThingFlag::HookKind1},
		{DemoIds::WALL_VERTICAL, ThingFlag::NotWalkable | ThingFlag::HookKind2},
		{DemoIds::DOOR_CLOSED, ThingFlag::NotWalkable | ThingFlag::TopOrder1},
		{DemoIds::GOLD_COIN, ThingFlag::Stackable | ThingFlag::Pickupable},
		{DemoIds::FLASK, ThingFlag::FluidContainer | ThingFlag::MultiUse},
		{DemoIds::SPLASH, ThingFlag::Splash},
		{DemoIds::CHEST, ThingFlag::Container},
		{DemoIds::BAG, ThingFlag::Container | ThingFlag::Pickupable},
		{DemoIds::TREE, ThingFlag::NotWalkable | ThingFlag::NotPathable},
		{DemoIds::TORCH, ThingFlag::Light | ThingFlag::AnimateAlways},
		{DemoIds::PAINTING, ThingFlag::Hangable},
		{DemoIds::ARROWS, ThingFlag::Stackable},
	};
	for(const auto& item : items)
	{
		SCOPED_TRACE(item.id);
		EXPECT_EQ(type(THING_CATEGORY_ITEM, item.id).m_flags & item.flags, item.flags);
	}
	EXPECT_EQ(type(THING_CATEGORY_ITEM, DemoIds::GRASS).m_id, DemoIds::GRASS);
	EXPECT_EQ(type(THING_CATEGORY_ITEM, DemoIds::GRASS).m_groundSpeed, 150);
	EXPECT_EQ(type(THING_CATEGORY_ITEM, DemoIds::TORCH).m_lightLevel, 7);
	EXPECT_EQ(type(THING_CATEGORY_ITEM, DemoIds::TORCH).m_lightColor, 206);
	const FrameGroup& tree = type(THING_CATEGORY_ITEM, DemoIds::TREE).m_frameGroups[0];
	EXPECT_EQ(tree.m_width, 2);
	EXPECT_EQ(tree.m_height, 2);
	EXPECT_EQ(tree.m_exactSize, 64);
	const FrameGroup& coins = type(THING_CATEGORY_ITEM, DemoIds::GOLD_COIN).m_frameGroups[0];
	// Only the product is fixed: 4 by 2 and 8 by 1 both pass.
	EXPECT_EQ(coins.m_patternX * coins.m_patternY, 8);
	// Animation timing is in the file from 1050 on.
	bool timed = GetParam() >= 1050;
	const FrameGroup& water = type(THING_CATEGORY_ITEM, DemoIds::WATER).m_frameGroups[0];
	EXPECT_EQ(water.m_phases, 4);
	// An animator is expected only where the file carries timing: of the versions run here, 1098
	// has one, while 760, 772 and 860 must have none.
	EXPECT_EQ(water.m_animator != nullptr, timed);
	EXPECT_EQ(type(THING_CATEGORY_EFFECT, DemoIds::EFFECT_FIRE).m_frameGroups[0].m_phases, 4);
	const FrameGroup& arrow = type(THING_CATEGORY_MISSILE, DemoIds::MISSILE_ARROW).m_frameGroups[0];
	EXPECT_EQ(arrow.m_patternX, 3);
	EXPECT_EQ(arrow.m_patternY, 3);
	// The id just past the last item must give null, so the file holds no items beyond the demo
	// ids.
	EXPECT_EQ(g_thingTypes.getThingType(THING_CATEGORY_ITEM, DemoIds::LAST_ITEM + 1), nullptr);
}

// The outfit dialog stands the previewed character on this ground; without it the preview's
// floor stays black.
TEST_P(DemoAssets, OutfitPreviewGroundIsTheGrassAndTheIdsBeforeItAreEmpty)
{
	const ThingType& ground = type(THING_CATEGORY_ITEM, DemoIds::OUTFIT_PREVIEW_GROUND);
	const ThingType& grass = type(THING_CATEGORY_ITEM, DemoIds::GRASS);
	EXPECT_EQ(ground.m_id, DemoIds::OUTFIT_PREVIEW_GROUND);
	EXPECT_TRUE(ground.hasFlag(ThingFlag::Ground));
	EXPECT_EQ(ground.m_groundSpeed, grass.m_groundSpeed);
	// The sprite ids themselves are equal, so the preview ground refers to the grass's sprites and
	// not to copies under other ids.
	EXPECT_EQ(ground.m_frameGroups[0].m_sprites, grass.m_frameGroups[0].m_sprites);
	EXPECT_EQ(ground.m_frameGroups[0].m_patternX * ground.m_frameGroups[0].m_patternY, 4);
	// The two ends of the filler range, where a miscounted gap would show first.
	for(std::uint16_t id : {DemoIds::ARROWS + 1, DemoIds::OUTFIT_PREVIEW_GROUND - 1})
	{
		SCOPED_TRACE(id);
		const ThingType& filler = type(THING_CATEGORY_ITEM, std::uint16_t(id));
		EXPECT_EQ(filler.m_id, id);
		EXPECT_EQ(filler.m_flags, 0u);
		EXPECT_EQ(filler.m_frameGroups[0].m_sprites, std::vector<std::uint32_t>{0});
	}
}

TEST_P(DemoAssets, OutfitsHaveTemplatesAddonsAndWalkingPhases)
{
	for(std::uint16_t id : {DemoIds::OUTFIT_CITIZEN, DemoIds::OUTFIT_MOUNT})
	{
		SCOPED_TRACE(id);
		const ThingType& outfit = type(THING_CATEGORY_OUTFIT, id);
		const FrameGroup& idle = outfit.m_frameGroups[0];
		EXPECT_EQ(idle.m_layers, 2);
		EXPECT_EQ(idle.m_patternX, 4);
		// From 1057 outfits keep a standing and a moving group, before that one group of three.
		if(GetParam() >= 1057)
		{
			// One standing and two moving phases add up to the three that older versions keep in a
			// single group.
			EXPECT_EQ(idle.m_phases, 1);
			EXPECT_EQ(outfit.m_frameGroups[1].m_phases, 2);
		}
		else
			EXPECT_EQ(idle.m_phases, 3);
	}
	EXPECT_EQ(type(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_CITIZEN).m_frameGroups[0].m_patternY, 3);
}

TEST_P(DemoAssets, EverySpriteOfEveryTypeIsInTheSpriteFile)
{
	// Counts the sprite references checked outside the fillers, so that empty type lists cannot
	// pass the test unnoticed.
	std::uint32_t drawn = 0;
	for(std::int32_t category = 0; category < ThingTypeDatabase::CATEGORY_COUNT; ++category)
		for(const ThingType& thing : g_thingTypes.m_types[category])
			for(const FrameGroup& group : thing.m_frameGroups)
				for(std::uint32_t sprite : group.m_sprites)
				{
					// The item ids between the arrows and the preview ground are empty fillers.
					bool filler = category == THING_CATEGORY_ITEM && thing.m_id > DemoIds::ARROWS &&
					              thing.m_id < DemoIds::OUTFIT_PREVIEW_GROUND;
					if(filler)
					{
						ASSERT_EQ(sprite, 0u) << thing.m_id;
						continue;
					}
					// Sprite ids count from 1 up to and including the sprite count. Zero stands
					// for no sprite and is accepted only in the fillers above.
					ASSERT_GE(sprite, 1u);
					ASSERT_LE(sprite, g_spriteCount);
					++drawn;
				}
	EXPECT_GT(drawn, 0u);
	// Every sprite has pixels, and the last one reads as well as the first.
	for(std::uint32_t sprite : {1u, g_spriteCount})
	{
		SpritePixels pixels = readSpritePixels(g_spriteCatalog, sprite, false);
		ASSERT_TRUE(pixels);
		std::uint32_t opaque = 0;
		// A sprite is 4096 bytes, four to a pixel, so 1024 pixels. Starting at 3 and stepping by 4
		// visits the alpha bytes 3, 7 and so on to 4095.
		for(std::size_t i = 3; i < 4096; i += 4)
			opaque += (*pixels)[i] == 255;
		EXPECT_GT(opaque, 0u);
	}
}

// The versions lie on both sides of the format changes tested above: three come before 1050, and
// 1098 comes after both 1050 and 1057.
INSTANTIATE_TEST_SUITE_P(ClientVersions, DemoAssets, ::testing::Values(760u, 772u, 860u, 1098u));
