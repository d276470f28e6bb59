/*
 * Writes asset sets of chosen sizes into a temporary folder, then loads each one back in both of
 * its forms and compares what was read with the counts asked for. The classic pair of files is
 * loaded first and the catalog second, both through the global sprite catalog, so each group of
 * checks sees only the set loaded just before it. The client version and its features are global
 * too and are set before anything is written or read. A second test passes counts that must be
 * refused and checks that the folder stays empty.
 */
#include "engine/Globals.h"
#include "game/Game.h"
#include "support/SpritePixels.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/DemoIds.h"
#include "tools/make_assets/DemoThings.h"
#include "world/AppearancesFile.h"
#include "world/ClassicThingTypeFile.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

// The asset tool writes sets of the size players have from its counts: as many sprites and sheets
// as asked, shared out among the added item types, which the client reads like the demo's own.
namespace
{
struct Scaled
{
	std::uint32_t m_version;
	// Braced values run sprites, items, sheets; a zero for sprites or sheets asks for no
	// particular number.
	AssetScale m_scale;
};

class ScaledAssets : public ::testing::TestWithParam<Scaled>
{
protected:
	void SetUp() override
	{
		g_clientVersion = GetParam().m_version;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}

	void TearDown() override
	{
		// The catalog and the version are globals that outlive the fixture, so both are put back
		// for whatever test runs next in this process.
		g_spriteCatalog.unload();
		g_clientVersion = 772;
		g_game.setupFeatures(772, 772);
	}

	// The added items' sprites all lie in the source and draw something; gives how many there are.
	static std::uint32_t addedSprites(const ThingTypeDatabase& types, std::size_t demoItems, std::uint32_t items)
	{
		const std::vector<ThingType>& all = types.m_types[THING_CATEGORY_ITEM];
		EXPECT_EQ(all.size(), demoItems + items);
		std::uint32_t sprites = 0;
		for(std::size_t id = demoItems; id < all.size(); ++id)
		{
			const FrameGroup& group = all[id].m_frameGroups[0];
			EXPECT_GE(group.m_phases, 1) << id;
			// One sprite per phase: sprites beyond one an item become further animation phases.
			EXPECT_EQ(group.m_sprites.size(), std::size_t(group.m_phases)) << id;
			for(std::uint32_t sprite : group.m_sprites)
			{
				EXPECT_TRUE(sprite >= 1 && sprite <= g_spriteCount) << id;
				SpritePixels pixels = readSpritePixels(g_spriteCatalog, sprite, false);
				bool drawn = false;
				// Alpha is the fourth byte of each pixel, hence the start at 3. A failed read ends
				// the loop at once and fails the check below instead of being dereferenced.
				for(std::size_t alpha = 3; pixels && alpha < pixels->size() && !drawn; alpha += 4)
					drawn = (*pixels)[alpha] != 0;
				EXPECT_TRUE(drawn) << id;
			}
			sprites += std::uint32_t(group.m_sprites.size());
		}
		return sprites;
	}

	TempFolder m_folder;
};
}

TEST_P(ScaledAssets, TheCountsGiveASetOfThatSize)
{
	const Scaled& scaled = GetParam();
	std::string error;
	ASSERT_TRUE(writeDemoAssets(m_folder.path(), scaled.m_version, error, scaled.m_scale)) << error;
	const std::uint32_t items = scaled.m_scale.m_items;
	// The list is indexed by id from 0, so this is both the demo's length and the first added id.
	const std::size_t demoItems = std::size_t(DemoIds::LAST_ITEM) + 1;

	ThingTypeDatabase classic;
	ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(m_folder.file("Data.bin")));
	ASSERT_TRUE(loadThingTypes(classic, m_folder.file("Data3.bin")));
	const std::uint32_t demoSprites =
		std::uint32_t(makeDemoThings(currentClassicThingTypeLayout()).m_sprites.size());
	// The total includes the demo's own sprites: with 1500 asked for, the 300 items share 1500
	// less those. With 0, as for the 40 items, each added item brings one.
	const std::uint32_t sprites = scaled.m_scale.m_sprites ? scaled.m_scale.m_sprites : demoSprites + items;
	EXPECT_EQ(g_spriteCount, sprites);
	EXPECT_EQ(addedSprites(classic, demoItems, items), sprites - demoSprites);

	ThingTypeDatabase catalog;
	ASSERT_TRUE(g_spriteCatalog.loadCatalog(m_folder.file("catalog-content.json")));
	ASSERT_TRUE(loadAppearances(catalog, m_folder.file(g_appearancesFile)));
	if(scaled.m_scale.m_sheets)
	{
		EXPECT_EQ(g_spriteCatalog.catalog().m_sheets.size(), scaled.m_scale.m_sheets);
		// The added items fill the one-square sheets.
		for(const SpriteSheet& sheet : g_spriteCatalog.catalog().m_sheets)
			if(sheet.m_spriteType == 0)
				EXPECT_EQ(sheet.m_lastIndex - sheet.m_firstIndex + 1, 144u) << sheet.m_file;
	}
	// Called for the checks inside it; the sum is not compared here.
	addedSprites(catalog, demoItems, items);
}

INSTANTIATE_TEST_SUITE_P(Counts, ScaledAssets,
	::testing::Values(Scaled{772, {0, 40, 0}}, Scaled{772, {1500, 300, 0}}, Scaled{1098, {2000, 10, 5}},
		Scaled{1250, {0, 200, 8}}));

// Counts a version's files cannot hold, or that cannot be shared out, are refused before anything
// is written.
TEST(ScaledAssetsRefused, CountsThatDoNotFitAreRefused)
{
	const struct
	{
		const char* m_what;
		std::uint32_t m_version;
		AssetScale m_scale;
	} cases[] = {
		{"sprites beyond a 16-bit count", 772, {65536, 35000, 0}},
		{"fewer sprites than the demo's", 772, {10, 0, 0}},
		{"sprites without items", 1098, {5000, 0, 0}},
		{"more than 255 phases an item", 1098, {100000, 10, 0}},
		{"fewer sprites than items", 1098, {1000, 5000, 0}},
		{"item ids beyond 65535", 1098, {0, 65200, 0}},
		{"fewer sheets than the demo's", 1250, {0, 10, 1}},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		// A new folder and error text for each case, so nothing left by one can decide the next.
		TempFolder folder;
		std::string error;
		EXPECT_FALSE(writeDemoAssets(folder.path(), c.m_version, error, c.m_scale));
		EXPECT_FALSE(error.empty());
		EXPECT_EQ(lookAtFolder(folder.path()), "");
	}
}
