#include "engine/Globals.h"
#include "game/Game.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/ThingTypeWriter.h"
#include "world/ClassicThingTypeFile.h"
#include "world/ThingTypeDatabase.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using TypeLists = std::vector<WrittenThingType>[4];

WrittenFrameGroup oneSquare(std::uint32_t sprite, std::uint8_t type = 0, std::uint8_t phases = 1)
{
	WrittenFrameGroup group;
	group.m_type = type;
	group.m_phases = phases;
	for(std::uint8_t phase = 0; phase < phases; ++phase)
		group.m_sprites.push_back(sprite + phase);
	return group;
}

// Writes the types in the layout of a client version and reads them back with the game session
// set to that version.
class ClassicThingTypes : public ::testing::Test
{
protected:
	void TearDown() override { useVersion(772); }

	void useVersion(std::uint32_t version)
	{
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
	}

	std::string write(std::uint32_t version, const TypeLists& types)
	{
		useVersion(version);
		std::string bytes = writeThingTypeFile(0x11223344, demoLayout(version), types);
		writeWholeFile(m_folder.file("Data3.bin"), bytes);
		return bytes;
	}

	bool load() { return loadThingTypes(m_database, m_folder.file("Data3.bin")); }

	TempFolder m_folder;
	ThingTypeDatabase m_database;
};
}

TEST_F(ClassicThingTypes, AttributeBytesAreRenumberedByClientVersion)
{
	const struct
	{
		std::uint32_t version;
		std::uint8_t commonId;
		std::vector<std::uint16_t> payload;
		std::uint8_t fileByte;
		std::uint64_t flags;
	} cases[] = {
		{1000, 252, {}, 16, ThingFlag::Bit38},
		{1000, 16, {}, 17, ThingFlag::Pickupable},
		{1098, 37, {}, 38, ThingFlag::TopEffect},
		{860, 16, {}, 16, ThingFlag::Pickupable},
		{800, 254, {}, 8, ThingFlag::Chargeable},
		{800, 8, {120}, 9, ThingFlag::Writable},
		{772, 24, {3, 4}, 24, ThingFlag::Displacement},
		{750, 24, {}, 20, ThingFlag::Displacement},
		{740, 7, {}, 5, ThingFlag::MultiUse},
		{740, 6, {}, 6, ThingFlag::ForceUse},
		{740, 8, {120}, 7, ThingFlag::Writable},
		{740, 17, {}, 25, ThingFlag::Hangable},
		{720, 29, {9}, 26, ThingFlag::Bit29},
		{700, 21, {7, 206}, 15, ThingFlag::Light},
		{700, 10, {}, 8, ThingFlag::FluidContainer},
		{860, 100, {}, 100, 0},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.version << " attribute " << int(c.commonId));
		TypeLists types;
		types[0].push_back({{{c.commonId, c.payload}}, {oneSquare(7)}});
		std::string bytes = write(c.version, types);
		ASSERT_GT(bytes.size(), 12u);
		EXPECT_EQ(std::uint8_t(bytes[12]), c.fileByte);
		ASSERT_TRUE(load());
		const ThingType* type = m_database.getThingType(THING_CATEGORY_ITEM, 100);
		ASSERT_NE(type, nullptr);
		EXPECT_EQ(type->m_flags, c.flags);
		// The payload was read in full: the frames after it are where they belong.
		EXPECT_EQ(type->getSpriteId(0, 0, 0, 0, 0, 0, 0, 0), 7u);
	}
}

TEST_F(ClassicThingTypes, PayloadsLandInTheirFields)
{
	TypeLists types;
	types[0].push_back({{{0, {150}}, {9, {300}}, {21, {7, 206}}, {25, {8}}, {28, {24}}, {32, {5}}, {34, {6}}},
		{oneSquare(1)}});
	types[0].push_back({{{24, {3, 4}}}, {oneSquare(2)}});
	write(860, types);
	ASSERT_TRUE(load());
	const ThingType& first = *m_database.getThingType(0, 100);
	EXPECT_EQ(first.m_groundSpeed, 150);
	EXPECT_EQ(first.m_maxTextLength, 300);
	EXPECT_EQ(first.m_lightLevel, 7);
	EXPECT_EQ(first.m_lightColor, 206);
	EXPECT_EQ(first.m_elevation, 8);
	EXPECT_EQ(first.m_minimapColor, 24);
	EXPECT_EQ(first.m_bit32Value, 5);
	EXPECT_EQ(first.m_bit34Value, 6);
	EXPECT_EQ(first.m_id, 100);
	EXPECT_EQ(first.m_category, THING_CATEGORY_ITEM);
	const ThingType& second = *m_database.getThingType(0, 101);
	EXPECT_EQ(second.m_displacementX, 3);
	EXPECT_EQ(second.m_displacementY, 4);
	// Before 755 the displacement carries no numbers and is 8, 8.
	write(750, types);
	ASSERT_TRUE(load());
	EXPECT_EQ(m_database.getThingType(0, 101)->m_displacementX, 8);
	EXPECT_EQ(m_database.getThingType(0, 101)->m_displacementY, 8);
}

TEST_F(ClassicThingTypes, AFileWithoutTypesLoadsEmptyCategories)
{
	TypeLists types;
	write(772, types);
	EXPECT_FALSE(m_database.isLoaded());
	ASSERT_TRUE(load());
	EXPECT_TRUE(m_database.isLoaded());
	EXPECT_EQ(m_database.m_types[0].size(), 100u);
	// Ids below the first item exist as default types; there is no id 100 and no outfit.
	const ThingType* below = m_database.getThingType(THING_CATEGORY_ITEM, 99);
	ASSERT_NE(below, nullptr);
	EXPECT_EQ(below->m_category, THING_CATEGORY_NONE);
	EXPECT_EQ(m_database.getThingType(THING_CATEGORY_ITEM, 100), nullptr);
	EXPECT_EQ(m_database.getThingType(THING_CATEGORY_OUTFIT, 1), nullptr);
	EXPECT_EQ(m_database.getThingType(THING_CATEGORY_NONE, 0), nullptr);
}

TEST_F(ClassicThingTypes, SharedAndReplacedAnimatorsAreFreedExactlyOnce)
{
	// With listed outfit groups: one moving group alone is copied into the idle group and shares
	// its Animator; two idle groups (the second typed 2, taken as idle) replace the first one's.
	TypeLists types;
	types[1].push_back({{}, {oneSquare(1, 1, 2)}});
	types[1].push_back({{}, {oneSquare(3, 0, 2), oneSquare(5, 2, 2)}});
	write(1098, types);
	ASSERT_TRUE(load());
	const ThingType& moving = *m_database.getThingType(THING_CATEGORY_OUTFIT, 1);
	EXPECT_EQ(moving.m_frameGroups[0].m_sprites, moving.m_frameGroups[1].m_sprites);
	EXPECT_EQ(moving.m_frameGroups[0].m_phases, 2);
	ASSERT_NE(moving.m_frameGroups[0].m_animator, nullptr);
	EXPECT_EQ(moving.m_frameGroups[0].m_animator, moving.m_frameGroups[1].m_animator);
	const ThingType& replaced = *m_database.getThingType(THING_CATEGORY_OUTFIT, 2);
	EXPECT_EQ(replaced.m_frameGroups[0].m_sprites, (std::vector<std::uint32_t>{5, 6}));
	EXPECT_NE(replaced.m_frameGroups[0].m_animator, nullptr);
	EXPECT_EQ(replaced.m_frameGroups[1].m_animator, nullptr);
	// Unloading deletes each Animator once; the leak checker and the address checker watch.
	m_database.unload();
	EXPECT_FALSE(m_database.isLoaded());
	EXPECT_EQ(m_database.getThingType(THING_CATEGORY_OUTFIT, 1), nullptr);
}

TEST_F(ClassicThingTypes, GroupsOfMoreThan16384SpritesFail)
{
	const struct
	{
		std::uint8_t width, height;
		bool loads;
	} cases[] = {{128, 128, true}, {255, 255, false}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(int(c.width));
		WrittenFrameGroup group;
		group.m_width = c.width;
		group.m_height = c.height;
		group.m_exactSize = 255;
		group.m_sprites.assign(std::size_t(c.width) * c.height, 1);
		TypeLists types;
		types[0].push_back({{}, {group}});
		write(1098, types);
		EXPECT_EQ(load(), c.loads);
		EXPECT_EQ(m_database.isLoaded(), c.loads);
	}
}

TEST_F(ClassicThingTypes, TruncatedOrMissingFilesFail)
{
	std::string error;
	ASSERT_TRUE(writeDemoAssets(m_folder.path(), 772, error)) << error;
	useVersion(772);
	std::string whole = readWholeFile(m_folder.file("Data3.bin"));
	ASSERT_TRUE(load());
	for(std::size_t length : {std::size_t(0), std::size_t(3), std::size_t(11), std::size_t(40), whole.size() / 2,
			whole.size() - 1})
	{
		SCOPED_TRACE(length);
		writeWholeFile(m_folder.file("Data3.bin"), whole.substr(0, length));
		m_database.unload();
		EXPECT_FALSE(load());
		EXPECT_FALSE(m_database.isLoaded());
	}
	EXPECT_FALSE(loadThingTypes(m_database, m_folder.file("Missing.bin")));
}

// A highest id of 65535 is an id like any other: the category holds 65,536 entries, and the next
// category's records are read after all of its own.
TEST_F(ClassicThingTypes, AHighestIdOf65535IsReadWholeAndTheNextCategoryAfterIt)
{
	TypeLists types;
	// At 1098 an outfit record may be the end of its attributes and a count of no frame groups.
	types[THING_CATEGORY_OUTFIT].resize(65535);
	types[THING_CATEGORY_EFFECT].push_back({{}, {oneSquare(77)}});
	std::string bytes = write(1098, types);
	ASSERT_EQ(bytes.substr(6, 2), "\xFF\xFF");
	ASSERT_TRUE(load());
	EXPECT_EQ(m_database.m_types[THING_CATEGORY_OUTFIT].size(), 65536u);
	const ThingType* last = m_database.getThingType(THING_CATEGORY_OUTFIT, 65535);
	ASSERT_NE(last, nullptr);
	EXPECT_EQ(last->m_id, 65535);
	const ThingType* effect = m_database.getThingType(THING_CATEGORY_EFFECT, 1);
	ASSERT_NE(effect, nullptr);
	EXPECT_EQ(effect->getSpriteId(0, 0, 0, 0, 0, 0, 0, 0), 77u);
}

// Every record takes a few bytes: the end of its attribute list, then the counts of a frame group
// (width, height, layers, the patterns and phases, pattern z from 755), or an outfit's count of
// frame groups where it has one. A file too short for the records its header declares fails
// before room is made for them, and a file of the smallest records loads.
TEST_F(ClassicThingTypes, AFileTooShortForItsDeclaredRecordsFailsBeforeRoomIsMadeForThem)
{
	WrittenFrameGroup empty;
	empty.m_width = 0;
	const WrittenThingType smallest = {{}, {empty}};
	const struct
	{
		const char* m_what;
		std::uint32_t m_version;
		std::int32_t m_category;
		WrittenThingType m_type;
		std::size_t m_bytes;
	} cases[] = {
		{"items before 755", 740, THING_CATEGORY_ITEM, smallest, 7},
		{"items from 755", 772, THING_CATEGORY_ITEM, smallest, 8},
		{"outfits without counted groups", 860, THING_CATEGORY_OUTFIT, smallest, 8},
		{"outfits with counted groups", 1098, THING_CATEGORY_OUTFIT, {}, 2},
		{"missiles", 1098, THING_CATEGORY_MISSILE, smallest, 8},
	};
	const auto roomMade = [](const ThingTypeDatabase& database) {
		std::size_t room = 0;
		for(const std::vector<ThingType>& types : database.m_types)
			room += types.capacity();
		return room;
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		TypeLists types;
		types[c.m_category].assign(3, c.m_type);
		const std::string bytes = write(c.m_version, types);
		ASSERT_EQ(bytes.size(), 12 + 3 * c.m_bytes);
		EXPECT_TRUE(load());
		for(const std::string& cut : {bytes.substr(0, bytes.size() - 1), bytes.substr(0, 4) + std::string(8, '\xFF')})
		{
			writeWholeFile(m_folder.file("Data3.bin"), cut);
			ThingTypeDatabase fresh;
			EXPECT_FALSE(loadThingTypes(fresh, m_folder.file("Data3.bin"))) << cut.size() << " bytes";
			EXPECT_EQ(roomMade(fresh), 0u) << cut.size() << " bytes";
		}
	}
}
