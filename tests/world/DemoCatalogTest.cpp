/*
 * Writes one demo set in two forms, the classic sprite and type files and the asset catalog with
 * its appearances file, and checks that both load to the same types and pixels. The classic form
 * goes into the fixture's own objects and the catalog's sprites into the global catalog, so both
 * stay open side by side. The test then walks them in step by category, id, frame group and
 * sprite.
 */
#include "engine/Globals.h"
#include "game/Game.h"
#include "support/SpritePixels.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "world/AppearancesFile.h"
#include "world/Animator.h"
#include "world/ClassicThingTypeFile.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// The demo set of a catalog version, read once through the classic files and once through the
// asset catalog; also with item types added, each with a sprite of its own.
class DemoCatalog : public ::testing::TestWithParam<std::uint32_t>
{
protected:
	void SetUp() override
	{
		g_clientVersion = VERSION;
		g_game.setupFeatures(VERSION, VERSION);
		std::string error;
		// The test parameter is the number of item types added to the demo set.
		ASSERT_TRUE(writeDemoAssets(m_folder.path(), VERSION, error, AssetScale{0, GetParam(), 0})) << error;
		ASSERT_TRUE(m_classicSprites.loadSpriteFile(m_folder.file("Data.bin")));
		ASSERT_TRUE(loadThingTypes(m_classicTypes, m_folder.file("Data3.bin")));
		ASSERT_TRUE(g_spriteCatalog.loadCatalog(m_folder.file("catalog-content.json")));
		// The appearances file is opened by the name in this global, so it is checked once the
		// catalog is loaded and before the name is used.
		ASSERT_EQ(g_appearancesFile, "appearances.dat");
		ASSERT_TRUE(loadAppearances(m_catalogTypes, m_folder.file(g_appearancesFile)));
	}

	void TearDown() override
	{
		// Only the global catalog needs unloading here; the other sets are members and go with the
		// fixture.
		g_spriteCatalog.unload();
		g_clientVersion = 772;
		g_game.setupFeatures(772, 772);
	}

	static const std::uint32_t VERSION = 1250;
	TempFolder m_folder;
	SpriteCatalog m_classicSprites;
	ThingTypeDatabase m_classicTypes;
	ThingTypeDatabase m_catalogTypes;
};
}

TEST_P(DemoCatalog, BothSetsGiveTheSameTypesAndTheSamePixels)
{
	EXPECT_TRUE(m_catalogTypes.isLoaded());
	EXPECT_EQ(g_sprSignature, 0x735A4D4Bu);
	std::size_t spritesCompared = 0;
	for(std::int32_t category = 0; category < ThingTypeDatabase::CATEGORY_COUNT; ++category)
	{
		// Fatal, because the loop below indexes both lists by the classic size. The same holds for
		// the sprite lists further down.
		ASSERT_EQ(m_catalogTypes.m_types[category].size(), m_classicTypes.m_types[category].size()) << category;
		for(std::size_t id = 0; id < m_classicTypes.m_types[category].size(); ++id)
		{
			SCOPED_TRACE(testing::Message() << "category " << category << " id " << id);
			const ThingType& classic = m_classicTypes.m_types[category][id];
			const ThingType& catalog = m_catalogTypes.m_types[category][id];
			EXPECT_EQ(catalog.m_id, classic.m_id);
			EXPECT_EQ(catalog.m_category, classic.m_category);
			EXPECT_EQ(catalog.m_flags, classic.m_flags);
			EXPECT_EQ(catalog.m_groundSpeed, classic.m_groundSpeed);
			EXPECT_EQ(catalog.m_lightLevel, classic.m_lightLevel);
			EXPECT_EQ(catalog.m_lightColor, classic.m_lightColor);
			EXPECT_EQ(catalog.m_minimapColor, classic.m_minimapColor);
			for(int group = 0; group < 2; ++group)
			{
				const FrameGroup& a = classic.m_frameGroups[group];
				const FrameGroup& b = catalog.m_frameGroups[group];
				// Put into one vector so that a mismatch prints all eight numbers of both sets
				// together.
				EXPECT_EQ(std::vector<int>({b.m_width, b.m_height, b.m_exactSize, b.m_layers, b.m_patternX,
							  b.m_patternY, b.m_patternZ, b.m_phases}),
					std::vector<int>({a.m_width, a.m_height, a.m_exactSize, a.m_layers, a.m_patternX, a.m_patternY,
						a.m_patternZ, a.m_phases}))
					<< "group " << group;
				EXPECT_EQ(b.m_animator != nullptr, a.m_animator != nullptr);
				// Compares whether the two groups share one animator, not the pointers across the
				// sets. Two null animators count as shared, in both sets alike.
				EXPECT_EQ(b.m_animator == catalog.m_frameGroups[1 - group].m_animator,
					a.m_animator == classic.m_frameGroups[1 - group].m_animator);
				// The check above does not end the test, so either pointer may still be null here.
				if(b.m_animator && a.m_animator)
				{
					EXPECT_EQ(b.m_animator->getPhaseCount(), a.m_animator->getPhaseCount());
				}
				ASSERT_EQ(b.m_sprites.size(), a.m_sprites.size()) << "group " << group;
				for(std::size_t k = 0; k < a.m_sprites.size(); ++k)
				{
					// The empty filler types draw nothing in either set.
					if(a.m_sprites[k] == 0)
					{
						EXPECT_EQ(b.m_sprites[k], 0u) << "group " << group << " sprite " << k;
						continue;
					}
					// Both byte orders, in turns, so that cached tiles change their order back and forth.
					bool bgraFirst = k % 2 == 0;
					// Sprite 0 is read as BGRA and then RGBA, sprite 1 as RGBA and then BGRA, and
					// so on.
					for(bool bgra : {bgraFirst, !bgraFirst})
					{
						// The sprite ids may differ between the sets, so each is looked up in its
						// own catalog and only the pixels are compared.
						SpritePixels classicPixels = readSpritePixels(m_classicSprites, a.m_sprites[k], bgra);
						SpritePixels catalogPixels = readSpritePixels(g_spriteCatalog, b.m_sprites[k], bgra);
						// Without this, two failed reads would compare as equal and pass.
						ASSERT_TRUE(catalogPixels) << "sprite " << k;
						EXPECT_EQ(catalogPixels, classicPixels) << "group " << group << " sprite " << k;
					}
					++spritesCompared;
				}
			}
		}
	}
	// Guards against a pass with little or nothing compared. The bound has to hold without added
	// items too.
	EXPECT_GT(spritesCompared, 200u);
}

INSTANTIATE_TEST_SUITE_P(AddedItems, DemoCatalog, ::testing::Values(0u, 300u));
