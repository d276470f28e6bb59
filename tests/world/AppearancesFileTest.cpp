/*
 * Tests loadAppearances by writing small protobuf files field by field and looking at the
 * ThingTypeDatabase they produce. The helpers nest as the file does: frameGroup and animation
 * build the parts of an appearance, and the fixture writes the finished bytes to a file and loads
 * it. The sprite catalog is a global that must be loaded first, because sprite ids are turned into
 * tiles and sizes through it. Top-level fields 1, 2 and 3 fill categories 0, 1 and 2, and field 5
 * holds the special ids.
 */
#include "engine/Globals.h"
#include "support/TempFolder.h"
#include "tools/make_assets/ProtobufWriter.h"
#include "world/Animator.h"
#include "world/AppearancesFile.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Writer = ProtobufWriter;

// One frame group: its type, sprite ids and, when given, an animation and a box size.
Writer frameGroup(std::uint64_t type, const std::vector<std::uint64_t>& spriteIds, const Writer* animation = nullptr,
	std::uint64_t boxSize = 0)
{
	Writer info;
	info.varint(4, 1);
	info.packed(5, spriteIds);
	if(animation)
		info.message(6, *animation);
	// A size of 0 leaves the box out altogether. Otherwise field 3 carries the size under test and
	// field 4 a fixed 32, so the larger of the two is the test's number when that is above 32.
	if(boxSize)
	{
		Writer box;
		box.varint(1, 0);
		box.varint(3, boxSize);
		box.varint(4, 32);
		info.message(9, box);
	}
	Writer group;
	group.varint(1, type);
	group.varint(2, 0);
	group.message(3, info);
	return group;
}

// Builds an animation with one duration message of 100 ms for each phase. The extra fields are
// pairs of field number and value, which lets a test add loop type 4 and loop count 5, or leave
// them out.
Writer animation(int phases, std::vector<std::pair<std::uint32_t, std::uint64_t>> fields = {})
{
	Writer message;
	message.varint(1, 0);
	message.varint(2, 0);
	// Negative values have to be passed as 64-bit unsigned numbers, as the varint encoding wants
	// them.
	for(const auto& [field, value] : fields)
		message.varint(field, value);
	for(int phase = 0; phase < phases; ++phase)
	{
		Writer duration;
		duration.varint(1, 100);
		duration.varint(2, 100);
		message.message(6, duration);
	}
	return message;
}

// An appearance has its id in field 1, one field 2 for each frame group and its flags in field 3.
// The flags message is written even when it is empty.
Writer appearance(std::uint64_t id, const Writer& flags = Writer(), std::vector<Writer> groups = {})
{
	Writer message;
	message.varint(1, id);
	for(const Writer& group : groups)
		message.message(2, group);
	message.message(3, flags);
	return message;
}

// The sprite catalog of the example: ids 1 to 3 are single squares, 4 and 5 two by two.
class AppearancesFile : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Sprite type 0 takes one tile for an id and type 3 takes four. Ids 1 to 3 are therefore
		// tiles 1 to 3, id 4 is tiles 4 to 7 and id 5 starts at 8.
		writeWholeFile(m_folder.file("catalog-content.json"),
			"[{\"type\":\"sprite\",\"file\":\"a\",\"spritetype\":0,\"firstspriteid\":1,\"lastspriteid\":3},"
			"{\"type\":\"sprite\",\"file\":\"b\",\"spritetype\":3,\"firstspriteid\":4,\"lastspriteid\":5}]");
		ASSERT_TRUE(g_spriteCatalog.loadCatalog(m_folder.file("catalog-content.json")));
	}
	// The catalog is global and would otherwise stay loaded for tests outside this fixture.
	void TearDown() override { g_spriteCatalog.unload(); }

	// Each call writes over the same file and loads into the same m_types, so a test can load
	// several files in turn and sees the result of the last one.
	bool load(const std::string& bytes)
	{
		writeWholeFile(m_folder.file("appearances.dat"), bytes);
		return loadAppearances(m_types, m_folder.file("appearances.dat"));
	}
	bool load(const Writer& file) { return load(file.data()); }
	// A file of one item appearance with id 100.
	const ThingType& item(const Writer& flags, std::vector<Writer> groups = {})
	{
		// The result refers into m_types and is good only until the next load, so callers finish
		// with one type before they ask for another.
		Writer file;
		file.message(1, appearance(100, flags, std::move(groups)));
		EXPECT_TRUE(load(file));
		// Stands in when the id is not found, so the caller's checks fail on its values instead of
		// the test crashing on a null pointer.
		static const ThingType none;
		const ThingType* type = m_types.getThingType(0, 100);
		return type ? *type : none;
	}

	TempFolder m_folder;
	ThingTypeDatabase m_types;
};
}

TEST_F(AppearancesFile, SpriteIdsBecomeTilesAndTheFirstSpriteGivesTheSize)
{
	const ThingType& type = item(Writer(), {frameGroup(0, {4})});
	EXPECT_EQ(type.m_id, 100);
	EXPECT_EQ(type.m_category, 0);
	// Group 0 is the idle look, and the only one an item here is given.
	const FrameGroup& group = type.m_frameGroups[0];
	EXPECT_EQ(group.m_width, 2);
	EXPECT_EQ(group.m_height, 2);
	EXPECT_EQ(group.m_exactSize, 32);
	// The file names one sprite id, but the group stores its four tiles, matching the width and
	// height of 2.
	EXPECT_EQ(group.m_sprites, (std::vector<std::uint32_t>{4, 5, 6, 7}));
	EXPECT_EQ(group.m_phases, 1);
	EXPECT_EQ(group.m_animator, nullptr);
	// Id 99 lies in the gap below 100. Asking for it gives a type and not null, marked by category
	// 4, which is outside the real categories 0 to 3.
	EXPECT_EQ(m_types.getThingType(0, 99)->m_category, 4);
	EXPECT_TRUE(m_types.isLoaded());

	// Boxes raise the drawn size, compared as bytes: 300 is 44.
	EXPECT_EQ(item(Writer(), {frameGroup(0, {4}, nullptr, 64)}).m_frameGroups[0].m_exactSize, 64);
	// 300 - 256 = 44 is what remains in a byte, and it still beats the box's other side of 32.
	EXPECT_EQ(item(Writer(), {frameGroup(0, {1}, nullptr, 300)}).m_frameGroups[0].m_exactSize, 44);
	// Id 99 is not in the catalog and is dropped, while the ids around it keep their order.
	EXPECT_EQ(item(Writer(), {frameGroup(0, {1, 99, 3})}).m_frameGroups[0].m_sprites, (std::vector<std::uint32_t>{1, 3}));
}

TEST_F(AppearancesFile, EveryFlagFieldSetsItsBit)
{
	// Field numbers of the flags message that hold a plain yes or no, with the bit each one sets.
	const std::pair<std::uint32_t, std::uint64_t> boolFields[] = {
		{2, ThingFlag::TopOrder1}, {3, ThingFlag::TopOrder2}, {4, ThingFlag::TopOrder3}, {5, ThingFlag::Container},
		{6, ThingFlag::Stackable}, {7, ThingFlag::Bit40}, {8, ThingFlag::ForceUse}, {9, ThingFlag::MultiUse},
		{12, ThingFlag::Splash}, {13, ThingFlag::NotWalkable}, {14, ThingFlag::Bit13}, {15, ThingFlag::BlockSight},
		{16, ThingFlag::NotPathable}, {17, ThingFlag::Bit38}, {18, ThingFlag::Pickupable},
		{19, ThingFlag::FluidContainer}, {20, ThingFlag::Hangable}, {22, ThingFlag::Rotatable},
		{24, ThingFlag::DontHide}, {25, ThingFlag::Translucent}, {28, ThingFlag::LyingObject},
		{29, ThingFlag::AnimateAlways}, {32, ThingFlag::FullGround}, {33, ThingFlag::IgnoreLook},
		{37, ThingFlag::Wrappable}, {38, ThingFlag::Unwrappable}, {39, ThingFlag::TopEffect},
		{42, ThingFlag::Bit41}, {43, ThingFlag::Bit42},
	};
	for(const auto& [field, bit] : boolFields)
	{
		Writer flags;
		flags.varint(field, 1);
		// Comparing the whole flag word also catches a field that sets a bit besides its own.
		EXPECT_EQ(item(flags).m_flags, bit) << field;
		// A field that is present with the value 0 must leave its bit clear, so presence alone is
		// not enough.
		Writer off;
		off.varint(field, 0);
		EXPECT_EQ(item(off).m_flags, 0u) << field;
	}

	// A flag whose field is a message with one or two numbers. The member pointers say where these
	// are stored; second is null where only the first is kept.
	struct ValueCase
	{
		std::uint32_t field;
		std::uint64_t bit;
		std::uint16_t ThingType::*first;
		std::uint16_t ThingType::*second;
	};
	const ValueCase valueFields[] = {
		{1, ThingFlag::Ground, &ThingType::m_groundSpeed, nullptr},
		{10, ThingFlag::Writable, &ThingType::m_maxTextLength, nullptr},
		{11, ThingFlag::WritableOnce, &ThingType::m_maxTextLength, nullptr},
		{23, ThingFlag::Light, &ThingType::m_lightLevel, &ThingType::m_lightColor},
		{26, ThingFlag::Displacement, &ThingType::m_displacementX, &ThingType::m_displacementY},
		{27, ThingFlag::Elevation, &ThingType::m_elevation, nullptr},
		{30, ThingFlag::MinimapColor, &ThingType::m_minimapColor, nullptr},
		{31, ThingFlag::Bit29, &ThingType::m_bit29Value, nullptr},
		{34, ThingFlag::Bit32, &ThingType::m_bit32Value, nullptr},
		{35, ThingFlag::Bit34, &ThingType::m_bit34Value, nullptr},
		{41, ThingFlag::Bit44, &ThingType::m_bit44Value, nullptr},
		{44, ThingFlag::Bit45, &ThingType::m_bit45Value, nullptr},
	};
	for(const ValueCase& c : valueFields)
	{
		Writer values;
		// 0x10007 keeps only its low 16 bits, which is 7. The 9 is written for the one-number
		// flags too, where nothing checks it.
		values.varint(1, 0x10007);  // stored in 16 bits
		values.varint(2, 9);
		Writer flags;
		flags.message(c.field, values);
		const ThingType& type = item(flags);
		EXPECT_EQ(type.m_flags, c.bit) << c.field;
		EXPECT_EQ(type.*c.first, 7) << c.field;
		if(c.second)
		{
			EXPECT_EQ(type.*c.second, 9) << c.field;
		}
		// An empty message sets nothing.
		Writer empty;
		empty.message(c.field, Writer());
		EXPECT_EQ(item(empty).m_flags, 0u) << c.field;
	}

	// Kinds 1 and 2 each have a bit; kind 3 stands for an unknown kind and must set none. The cast
	// gives the third pair the same type as the others, which the braced list needs.
	for(const auto& [kind, bit] : {std::make_pair(1, ThingFlag::HookKind1), std::make_pair(2, ThingFlag::HookKind2),
			std::make_pair(3, std::uint64_t(0))})
	{
		Writer hook;
		hook.varint(1, std::uint64_t(kind));
		Writer flags;
		flags.message(21, hook);
		EXPECT_EQ(item(flags).m_flags, bit) << kind;
	}
}

TEST_F(AppearancesFile, MarketAndSaleRecords)
{
	struct Case
	{
		std::vector<std::uint64_t> vocations;
		bool packed;
		std::uint16_t mask;
	};
	// Vocations become bits of a mask. 1 and 2 give 2 + 4 = 6, 4 and 3 give 16 + 8 = 24, and 10
	// uses bit 5, so 0 and 10 give 1 + 32 = 33. The unknown 7 empties the whole mask, the bit of 1
	// included, and 0x10001 is cut to 16 bits and counts as 1.
	const Case cases[] = {
		{{1, 2}, false, 6}, {{1, 7}, false, 0}, {{0, 10}, true, 33}, {{4, 3}, true, 24}, {{0x10001}, false, 2},
	};
	for(const Case& c : cases)
	{
		Writer market;
		market.varint(1, 11);
		market.varint(2, 22);
		market.varint(3, 33);
		market.bytes(4, "Sword");
		// A repeated number may come packed in one field or as a field for each value, and the
		// reader has to accept both.
		if(c.packed)
			market.packed(5, c.vocations);
		else
			for(std::uint64_t vocation : c.vocations)
				market.varint(5, vocation);
		market.varint(6, 66);
		Writer flags;
		flags.message(36, market);
		const ThingType& type = item(flags);
		EXPECT_EQ(type.m_flags, ThingFlag::Market);
		EXPECT_EQ(type.m_marketData.m_vocations, c.mask) << c.vocations[0];
		EXPECT_EQ(type.m_marketData.m_name, "Sword");
		EXPECT_EQ(type.m_marketData.m_word1 + type.m_marketData.m_word2 + type.m_marketData.m_word3, 66);
		EXPECT_EQ(type.m_marketData.m_word6, 66);
	}

	Writer first;
	first.bytes(1, "buy");
	first.bytes(2, "Frodo");
	first.varint(3, 30);
	first.varint(4, 40);
	// Field 6 is not kept; it is here to show that the fields around it still arrive.
	first.bytes(6, "ignored");
	Writer second;
	// Gives only field 5, so the two records together show both a value read from the file and the
	// default.
	second.varint(5, 50);
	Writer flags;
	flags.message(40, first);
	flags.message(40, second);
	const ThingType& type = item(flags);
	EXPECT_EQ(type.m_flags, ThingFlag::HasSaleData);
	// Field 40 may repeat, and each one adds a record in file order.
	ASSERT_EQ(type.m_saleData.size(), 2u);
	EXPECT_EQ(type.m_saleData[0].m_text1, "buy");
	EXPECT_EQ(type.m_saleData[0].m_text2, "Frodo");
	EXPECT_EQ(type.m_saleData[0].m_value3, 30u);
	EXPECT_EQ(type.m_saleData[0].m_value4, 40u);
	// The first record has no field 5, so this is the default and not a number from the file.
	EXPECT_EQ(type.m_saleData[0].m_value5, 3031u);
	EXPECT_EQ(type.m_saleData[1].m_value5, 50u);
}

TEST_F(AppearancesFile, OutfitGroupsAndAnimations)
{
	Writer twoPhases = animation(2);
	Writer file;
	// An outfit with only a moving look stands in it too, sharing its Animator.
	file.message(2, appearance(1, Writer(), {frameGroup(1, {1, 2}, &twoPhases)}));
	// A group type other than 0 and 1 is the idle group.
	file.message(2, appearance(2, Writer(), {frameGroup(5, {3})}));
	// One phase needs no Animator.
	Writer onePhase = animation(1);
	file.message(3, appearance(1, Writer(), {frameGroup(0, {1}, &onePhase)}));
	ASSERT_TRUE(load(file));

	const ThingType& walker = *m_types.getThingType(1, 1);
	EXPECT_EQ(walker.m_frameGroups[0].m_sprites, (std::vector<std::uint32_t>{1, 2}));
	EXPECT_EQ(walker.m_frameGroups[1].m_sprites, (std::vector<std::uint32_t>{1, 2}));
	ASSERT_NE(walker.m_frameGroups[0].m_animator, nullptr);
	// The pointers themselves are compared: both looks use one Animator, not two equal ones.
	EXPECT_EQ(walker.m_frameGroups[0].m_animator, walker.m_frameGroups[1].m_animator);
	EXPECT_EQ(walker.m_frameGroups[0].m_phases, 2);
	const ThingType& odd = *m_types.getThingType(1, 2);
	EXPECT_EQ(odd.m_frameGroups[0].m_sprites, (std::vector<std::uint32_t>{3}));
	// Copying goes one way only: an outfit with just an idle look gets no moving one.
	EXPECT_TRUE(odd.m_frameGroups[1].m_sprites.empty());
	const ThingType& effect = *m_types.getThingType(2, 1);
	EXPECT_EQ(effect.m_frameGroups[0].m_animator, nullptr);
	EXPECT_EQ(effect.m_frameGroups[0].m_phases, 1);
}

TEST_F(AppearancesFile, LoopTypesAndCounts)
{
	// Two phases of 100 ms: a single pass ends after 200 ms, three after 600 ms; back and forth
	// never ends. The loop type -1 comes as a ten-byte varint.
	struct Case
	{
		std::vector<std::pair<std::uint32_t, std::uint64_t>> fields;
		bool endsBy400;
		bool endsBy2000;
	};
	// Field 4 is the loop type and 5 the count. Type -1 without a count goes back and forth, but
	// with a count of 3 it ends after three passes. Type 1 without a count, or with a negative
	// one, plays once, and type 0 never ends.
	const Case cases[] = {
		{{{4, std::uint64_t(-1)}}, false, false},
		{{{4, std::uint64_t(-1)}, {5, 3}}, false, true},
		{{{4, 1}}, true, true},
		{{{4, 0}}, false, false},
		{{{4, 1}, {5, std::uint64_t(-5)}}, true, true},
	};
	for(const Case& c : cases)
	{
		Writer loop = animation(2, c.fields);
		const ThingType& type = item(Writer(), {frameGroup(0, {1, 2}, &loop)});
		const Animator* animator = type.m_frameGroups[0].m_animator;
		ASSERT_NE(animator, nullptr);
		AnimationState state;
		g_tickStamp = 10000;
		animator->resetState(state, ANIMATION_FIRST_PHASE);
		bool endedBy400 = false;
		// Steps of 50 ms are shorter than a phase, so no phase is passed over by a late call. 400
		// is a multiple of 50, so the check inside the loop is reached.
		for(std::uint32_t elapsed = 50; elapsed <= 2000; elapsed += 50)
		{
			g_tickStamp = 10000 + elapsed;
			animator->getPhase(state, 0);
			if(elapsed == 400)
				endedBy400 = animator->isFinished(state);
		}
		EXPECT_EQ(endedBy400, c.endsBy400) << c.fields.size();
		EXPECT_EQ(animator->isFinished(state), c.endsBy2000) << c.fields.size();
	}
}

TEST_F(AppearancesFile, SpecialIdsAloneAndIdsThatRepeatOrAreZero)
{
	Writer special;
	// Fields 1 to 6 get the values 100 to 600, so a value in the wrong place is noticed. They are
	// stored from index 0, which puts field 6 at index 5.
	for(std::uint32_t field = 1; field <= 6; ++field)
		special.varint(field, field * 100);
	Writer onlySpecial;
	onlySpecial.message(5, special);
	ASSERT_TRUE(load(onlySpecial));
	// A file without a single appearance still counts as loaded.
	EXPECT_TRUE(m_types.isLoaded());
	for(std::int32_t category = 0; category < 4; ++category)
		EXPECT_TRUE(m_types.m_types[category].empty());
	EXPECT_EQ(m_types.m_specialIds[5], 600);

	Writer twoPhases = animation(2);
	Writer container;
	container.varint(5, 1);
	Writer file;
	file.message(1, appearance(101, Writer(), {frameGroup(0, {1, 2}, &twoPhases)}));
	// The same id again replaces the earlier type; only the flags of this one must remain.
	file.message(1, appearance(101, container));
	file.message(1, appearance(0, container));
	file.message(3, appearance(0, Writer(), {frameGroup(0, {1, 2}, &twoPhases)}));
	ASSERT_TRUE(load(file));
	// Types are stored at the index of their id, so the highest id, 101, needs 102 entries.
	ASSERT_EQ(m_types.m_types[0].size(), 102u);
	EXPECT_EQ(m_types.getThingType(0, 101)->m_flags, ThingFlag::Container);
	EXPECT_EQ(m_types.getThingType(0, 0)->m_id, 0);
	// The only appearance of this category had id 0, which is skipped, so not even a first entry
	// is made.
	EXPECT_TRUE(m_types.m_types[2].empty());
}

TEST_F(AppearancesFile, DamagedFilesLoadWhatTheyCanAndNeverReadOutside)
{
	Writer pickupable;
	pickupable.varint(18, 1);
	// Unknown fields of every wire type with a length are stepped over.
	Writer unknown;
	unknown.varint(99, 5);
	unknown.bytes(97, "xyz");
	// Protobuf fields simply follow one another, so joining the bytes of several writers gives one
	// valid message.
	std::string flags = unknown.data();
	// The tag is 200 * 8 + 1 = 1601, written as C1 0C in groups of seven bits. The eight bytes
	// after it must be skipped as a block; read as tags they would hide the pickupable flag behind
	// them.
	flags += std::string("\xC1\x0C", 2) + std::string(8, '\x7F');  // field 200, 64 bits
	flags += std::string("\xC5\x0C", 2) + std::string(4, '\x7F');  // field 200, 32 bits
	flags += pickupable.data();
	Writer flagsMessage;
	flagsMessage.bytes(3, flags);
	Writer skipped;
	skipped.varint(1, 100);
	skipped.varint(5, 77);  // not an appearance field
	std::string item = skipped.data() + flagsMessage.data();
	Writer file;
	file.bytes(1, item);
	file.varint(77, 1);  // not a top-level field
	file.message(1, appearance(101, pickupable));
	ASSERT_TRUE(load(file));
	// The flag stands after all the unknown fields, so it is found only if each was stepped over
	// by its exact length.
	EXPECT_EQ(m_types.getThingType(0, 100)->m_flags, ThingFlag::Pickupable);
	EXPECT_EQ(m_types.getThingType(0, 101)->m_flags, ThingFlag::Pickupable);

	// A group wire type ends its message; the next appearance is still read.
	Writer brokenFile;
	// 0x1B is field 3 with wire type 3, the start of a group. The id before it is kept and the
	// flags after it are lost, so type 100 exists with no flags.
	brokenFile.bytes(1, skipped.data() + std::string("\x1B", 1) + flagsMessage.data());
	brokenFile.message(1, appearance(101, pickupable));
	ASSERT_TRUE(load(brokenFile));
	EXPECT_EQ(m_types.getThingType(0, 100)->m_flags, 0u);
	EXPECT_EQ(m_types.getThingType(0, 101)->m_flags, ThingFlag::Pickupable);

	// Lengths past the end of their parent, and every cut of a whole file.
	std::string whole = file.data();
	std::string longLength = whole;
	// Byte 0 is the tag and byte 1 the length of the first appearance, 34 here. A length of 127
	// reaches past the end of the 48-byte file.
	longLength[1] = char(0x7F);
	EXPECT_TRUE(load(longLength));
	// Runs from the empty file to the whole one, so cuts fall inside tags, lengths and values.
	// Each must load without failing, whatever it yields.
	for(std::size_t cut = 0; cut <= whole.size(); ++cut)
		EXPECT_TRUE(load(whole.substr(0, cut))) << cut;

	// A file that cannot be opened is the one case that fails here, and it also clears the loaded
	// state left by the loads before it.
	EXPECT_FALSE(loadAppearances(m_types, m_folder.file("missing.dat")));
	EXPECT_FALSE(m_types.isLoaded());
}
