/*
 * Feeds hand-built byte messages for world light, effects, floating texts and missiles to the
 * protocol parser, then checks what they leave on the global map, light map and game clock. The
 * client version given with a message decides which handler and which field widths apply. The
 * fixture fills small type tables and centres the map window before a test, and empties the shared
 * globals after it. Within a test the state builds up: later checks count effects and missiles
 * left by earlier messages, so the order of the steps matters.
 */
#include "NetFixture.h"

#include "engine/Globals.h"
#include "game/Game.h"
#include "net/ProtocolGame.h"
#include "world/Creature.h"
#include "world/DistanceEffect.h"
#include "world/Effect.h"
#include "world/LightMap.h"
#include "world/Map.h"
#include "world/ThingTypeDatabase.h"
#include "world/Tile.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The tests place their squares relative to this position, which SetUp makes the centre of the map
// window.
const Position CENTRE(100, 200, 7);
const std::uint16_t EFFECT = 5;
const std::uint16_t MISSILE = 7;

void appendPosition(Bytes& bytes, const Position& position)
{
	appendU16(bytes, position.x);
	appendU16(bytes, position.y);
	bytes.push_back(position.z);
}

// Each field becomes one byte, so a caller writes a word as two fields, low byte first: {6, 0} is
// the word 6. More positions or words can be appended to the result.
Bytes positioned(std::uint8_t opcode, const Position& position, std::initializer_list<int> fields)
{
	Bytes bytes = {opcode};
	appendPosition(bytes, position);
	for(int field : fields)
		bytes.push_back(std::uint8_t(field));
	return bytes;
}

// The effects on a tile as (id, pending) pairs, in the tile's order.
std::vector<std::pair<std::uint16_t, bool>> effectsAt(const Position& position)
{
	// A square without a tile gives the same empty list as a tile without effects.
	std::vector<std::pair<std::uint16_t, bool>> effects;
	if(const Tile* tile = g_map.getTile(position))
		for(const Effect* effect : tile->getEffects())
			effects.emplace_back(effect->getTypeId(), effect->isPending());
	return effects;
}

class GameEffectMessages : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		g_tickStamp = 10000;
		for(std::int32_t category : {THING_CATEGORY_EFFECT, THING_CATEGORY_MISSILE})
		{
			auto& types = g_thingTypes.m_types[category];
			// Ten entries give ids 0 to 9, enough for the highest ids used here, EFFECT + 1 = 6
			// and MISSILE + 1 = 8. Each entry's id must equal its index.
			types.assign(10, ThingType());
			for(std::uint16_t id = 0; id < types.size(); ++id)
			{
				types[id].m_id = id;
				types[id].m_category = category;
			}
		}
		g_map.setCenterPosition(CENTRE);
	}

	void TearDown() override
	{
		g_map.reset();
		g_map.shiftTiles(8);
		// Missiles are kept in a list per floor, so all sixteen are emptied; a leftover would
		// upset the exact counts in the next test.
		for(std::uint8_t floor = 0; floor < 16; ++floor)
			g_map.clearDistanceEffects(floor);
		for(std::int32_t category : {THING_CATEGORY_EFFECT, THING_CATEGORY_MISSILE})
			g_thingTypes.m_types[category].clear();
		// The version goes back first because the features are then set up from it.
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}

	std::uint32_t m_savedVersion = 772;
};
}

TEST_F(GameEffectMessages, TheHandlersOfSharedOpcodesChooseByVersion)
{
	// Opcodes 0x83 and 0x84 are checked on both sides of their switch, at 1202 and 1203 and at
	// 1199 and 1200, so moving either boundary by one version fails.
	EXPECT_EQ(ProtocolGame::findHandler(0x83, 1202), &ProtocolGame::parseMagicEffect);
	EXPECT_EQ(ProtocolGame::findHandler(0x83, 1203), &ProtocolGame::parseMagicEffects);
	EXPECT_EQ(ProtocolGame::findHandler(0x84, 1199), &ProtocolGame::parseAnimatedText);
	EXPECT_EQ(ProtocolGame::findHandler(0x84, 1200), &ProtocolGame::parseRemoveMagicEffect);
	EXPECT_EQ(ProtocolGame::findHandler(0x82, 772), &ProtocolGame::parseWorldLight);
	EXPECT_EQ(ProtocolGame::findHandler(0x85, 1250), &ProtocolGame::parseDistanceEffect);
}

TEST_F(GameEffectMessages, WorldLightSetsTheLightAndBeforeWorldTimeTheTimeOfDay)
{
	struct Case
	{
		std::uint8_t m_level;
		std::uint16_t m_minutes;
	};
	// The expected minutes lie on a line: from level 250 down to 40 the time runs 930 minutes on
	// from 580, wrapping at 1440. Level 145 is halfway, 580 + 465 = 1045; level 40 gives 1510 -
	// 1440 = 70. Levels beyond either end give the same time as that end.
	for(const Case& test : {Case{255, 580}, Case{250, 580}, Case{145, 1045}, Case{100, 1244}, Case{40, 70}, Case{0, 70}})
	{
		SCOPED_TRACE(int(test.m_level));
		// None of the expected times is 1, so a handler that left the time alone would fail.
		g_game.setWorldTime(1);
		parseAndCheckAlignment(1098, {0x82, test.m_level, 215});
		EXPECT_EQ(g_lightMap.getWorldLightLevel(), test.m_level);
		EXPECT_EQ(g_game.getWorldTime(), test.m_minutes);
	}
	// Servers that send the world time keep it apart from the light.
	g_game.setWorldTime(1);
	parseAndCheckAlignment(1130, {0x82, 250, 215});
	EXPECT_EQ(g_lightMap.getWorldLightLevel(), 250);
	EXPECT_EQ(g_game.getWorldTime(), 1);
}

TEST_F(GameEffectMessages, SingleEffectsTextsMissilesAndTheirIdWidths)
{
	const Position square(101, 201, 7);
	parseAndCheckAlignment(772, positioned(0x83, square, {EFFECT}));
	EXPECT_EQ(effectsAt(square), (std::vector<std::pair<std::uint16_t, bool>>{{EFFECT, false}}));
	// An effect outside the map window has no tile and is dropped; the message is still read.
	parseAndCheckAlignment(772, positioned(0x83, Position(300, 300, 7), {EFFECT}));

	// Floating texts show near the player only.
	auto* player = new Creature();
	player->setId(1);
	g_map.addCreature(1, player);
	g_map.setLocalPlayer(player);
	g_map.getOrCreateTile(CENTRE)->addThing(player, false, false);
	// After the byte 180 comes the text, as a length word of 2 and its two characters.
	parseAndCheckAlignment(772, positioned(0x84, square, {180, 2, 0, '4', '2'}));
	ASSERT_EQ(g_map.getAnimatedTexts().size(), 1u);
	EXPECT_EQ(g_map.getAnimatedTexts()[0]->getText(), "42");

	Bytes missile = positioned(0x85, CENTRE, {});
	appendPosition(missile, square);
	missile.push_back(MISSILE);
	parseAndCheckAlignment(772, missile);
	ASSERT_EQ(g_map.getDistanceEffects(7).size(), 1u);
	EXPECT_EQ(g_map.getDistanceEffects(7)[0]->getTypeId(), MISSILE);

	// With the wide ids the same messages carry words; the version resets the features, so the
	// message is parsed by hand.
	g_clientVersion = 1098;
	g_game.setupFeatures(1098, 1098);
	g_game.enableFeature(FeatureEffectIdsU16);
	g_game.enableFeature(FeatureMissileIdsU16);
	Bytes wide = positioned(0x83, square, {EFFECT + 1, 0});
	wide.push_back(0x85);
	appendPosition(wide, square);
	appendPosition(wide, CENTRE);
	appendU16(wide, MISSILE + 1);
	// Both messages share one buffer and are parsed until it ends. If the effect id were read as
	// one byte, its high byte would be taken for the next opcode.
	NetworkMessage message;
	std::copy(wide.begin(), wide.end(), message.getBuffer());
	message.setLength(std::uint32_t(wide.size()));
	ProtocolGame protocol;
	while(!message.eof())
		protocol.parseMessage(message);
	// The effect from the first message is still on this tile, so the new one is looked for at the
	// back.
	EXPECT_EQ(effectsAt(square).back().first, EFFECT + 1);
	ASSERT_EQ(g_map.getDistanceEffects(7).size(), 2u);
	EXPECT_EQ(g_map.getDistanceEffects(7)[1]->getTypeId(), MISSILE + 1);
}

TEST_F(GameEffectMessages, TheEffectListWalksTheWindowRowByRowWithDelaysAndMissiles)
{
	// Step 20 moves 2 squares right and 1 down; the delay holds back only the next effect; an
	// unknown code is passed over; missiles fly out from or in to the current square.
	const Position first(102, 201, 7);
	// A row is 18 squares wide, so step 20 is one row and 2 squares: (100, 200) becomes (102,
	// 201). The bytes 0xF4, 0x01 are a delay of 500. Missile offsets are signed: 1 and 0xFE, which
	// is -2, put the incoming missile's start at (103, 199). The last 0 ends the list.
	parseAndCheckAlignment(1250, positioned(0x83, CENTRE, {1, 20, 2, 0xF4, 0x01, 3, EFFECT, 9, 3, EFFECT + 1, 4,
														   MISSILE, 0xFF, 2, 5, MISSILE + 1, 1, 0xFE, 0}));
	EXPECT_EQ(effectsAt(first), (std::vector<std::pair<std::uint16_t, bool>>{{EFFECT, true}, {EFFECT + 1, false}}));
	// This is a reference to the map's own list, so the check after the removals below sees the
	// shortened list.
	const auto& missiles = g_map.getDistanceEffects(7);
	ASSERT_EQ(missiles.size(), 2u);
	EXPECT_EQ(missiles[0]->getFromPosition(), first);
	EXPECT_EQ(missiles[0]->getTypeId(), MISSILE);
	EXPECT_EQ(missiles[1]->getFromPosition(), Position(103, 199, 7));
	EXPECT_EQ(missiles[1]->getTypeId(), MISSILE + 1);

	// From 1200 0x84 takes effects and the missiles starting there off the map by id.
	parseAndCheckAlignment(1250, positioned(0x84, first, {EFFECT}));
	// The effect taken off was still pending, so removal by id does not wait for a delayed effect
	// to start.
	EXPECT_EQ(effectsAt(first), (std::vector<std::pair<std::uint16_t, bool>>{{EFFECT + 1, false}}));
	parseAndCheckAlignment(1250, positioned(0x84, first, {MISSILE}));
	ASSERT_EQ(missiles.size(), 1u);
	EXPECT_EQ(missiles[0]->getTypeId(), MISSILE + 1);
}

TEST_F(GameEffectMessages, FullEffectAndMissileListsShowNothingMoreAndStayAligned)
{
	// One hundred missiles fill the floor's list; the next one is read but not added.
	for(int i = 0; i < 100; ++i)
	{
		Bytes missile = positioned(0x85, CENTRE, {});
		appendPosition(missile, Position(101, 200, 7));
		missile.push_back(MISSILE);
		parseAndCheckAlignment(772, missile);
	}
	ASSERT_EQ(g_map.getDistanceEffects(7).size(), 100u);
	Bytes more = positioned(0x85, CENTRE, {});
	appendPosition(more, Position(101, 200, 7));
	more.push_back(MISSILE);
	parseAndCheckAlignment(772, more);
	EXPECT_EQ(g_map.getDistanceEffects(7).size(), 100u);

	// A missile to or from a floor outside 0..15 is dropped.
	Bytes badFloor = positioned(0x85, Position(100, 200, 200), {});
	appendPosition(badFloor, CENTRE);
	badFloor.push_back(MISSILE);
	// The hundred missiles are cleared first, so a full list cannot be the reason the next one is
	// dropped, and the count must stay at 0.
	g_map.clearDistanceEffects(7);
	parseAndCheckAlignment(772, badFloor);
	EXPECT_EQ(g_missileCount, 0);
}
