#include "engine/Globals.h"
#include "game/Game.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/ItemUI.h"
#include "world/Map.h"
#include "world/ThingTypeDatabase.h"
#include "world/Tile.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
const std::uint16_t PLAIN = 100;
const std::uint16_t STACKABLE = 101;
const std::uint16_t FLUID = 102;
const std::uint16_t HANGABLE = 103;
const std::uint16_t HOOK_SOUTH = 104;
const std::uint16_t HOOK_EAST = 105;
const std::uint16_t CONTAINER = 106;
const std::uint16_t ANIMATED = 107;
const std::uint16_t NO_TYPE = 5000;
const std::uint8_t SENTINEL = 0xEE;

// A message body written field by field, read back from its start.
struct Record
{
	std::unique_ptr<NetworkMessage> m_message = std::make_unique<NetworkMessage>();

	Record& u8(std::uint8_t value)
	{
		m_message->addU8(value);
		return *this;
	}
	Record& u16(std::uint16_t value)
	{
		m_message->addU16(value);
		return *this;
	}
	Record& u32(std::uint32_t value)
	{
		m_message->addU32(value);
		return *this;
	}
	Record& string(const std::string& text)
	{
		m_message->addString(text);
		return *this;
	}
	// Ends the record with a sentinel byte and rewinds, so that a test can see where reading
	// stopped.
	NetworkMessage& done()
	{
		m_message->addU8(SENTINEL);
		m_message->setOffset(0);
		return *m_message;
	}
};

bool stoppedAtSentinel(NetworkMessage& message)
{
	return message.getU8() == SENTINEL && message.eof();
}
}

class GameReaders : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		auto& items = g_thingTypes.m_types[THING_CATEGORY_ITEM];
		items.clear();
		items.resize(ANIMATED + 1);
		items[STACKABLE].m_flags = ThingFlag::Stackable;
		items[FLUID].m_flags = ThingFlag::FluidContainer;
		items[HANGABLE].m_flags = ThingFlag::Hangable;
		items[HANGABLE].m_frameGroups[0].m_patternX = 3;
		items[HOOK_SOUTH].m_flags = ThingFlag::HookKind1;
		items[HOOK_EAST].m_flags = ThingFlag::HookKind2;
		items[CONTAINER].m_flags = ThingFlag::Container;
		items[ANIMATED].m_frameGroups[0].m_phases = 3;
		for(std::uint16_t id = 0; id < items.size(); ++id)
		{
			items[id].m_id = id;
			items[id].m_category = THING_CATEGORY_ITEM;
		}
		g_game.setPlayerId(0x10000001);
	}

	void TearDown() override
	{
		g_map.reset();
		g_thingTypes.m_types[THING_CATEGORY_ITEM].clear();
		g_game.setPlayerId(0);
		setVersion(m_savedVersion);
	}

	static void setVersion(std::uint32_t version)
	{
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
	}

	std::uint32_t m_savedVersion = 772;
};

TEST_F(GameReaders, NewCreatureTypesByVersion)
{
	// Before 910 the id decides the type and no type byte is read; the common part of 900 has
	// u16 look, colours, addons, mount, light, speed, skull, shield, emblem and the unpassable flag.
	setVersion(900);
	for(auto [id, type] : {std::pair<std::uint32_t, std::uint8_t>{0x3FFFFFFF, 0}, {0x40000000, 1}, {0x80000000, 2}})
	{
		Record record;
		record.u32(0).u32(id).string("Rat").u8(100).u8(2).u16(30).u8(1).u8(2).u8(3).u8(4).u8(0).u16(0);
		NetworkMessage& message = record.u8(0).u8(0).u16(220).u8(0).u8(0).u8(0).u8(0).done();
		Creature* creature = ProtocolGame::readCreature(message, 0x61);
		ASSERT_NE(creature, nullptr);
		EXPECT_EQ(creature->getType(), type) << id;
		EXPECT_EQ(creature->getName(), "Rat");
		EXPECT_EQ(creature->getDirection(), 2);
		EXPECT_FALSE(creature->isUnpassable());
		EXPECT_TRUE(stoppedAtSentinel(message));
	}

	// From 1121 a summon's master follows its type, in the header and in the common part: another
	// creature as master makes it type 4, the local player keeps it 3. Look type 0 carries an item
	// look instead of the colours.
	setVersion(1121);
	for(auto [master, type] : {std::pair<std::uint32_t, std::uint8_t>{0x10000001, 3}, {0x10000002, 4}})
	{
		Record record;
		record.u32(0).u32(0x40000010 + master % 2).u8(3).u32(master).string("Wolf");
		record.u8(100).u8(1).u16(0).u16(3031).u16(0).u8(0).u8(0).u16(220).u8(0).u8(0).u8(0);
		NetworkMessage& message = record.u8(3).u32(master).u8(0).u8(255).u8(0).u16(7).u8(1).done();
		Creature* creature = ProtocolGame::readCreature(message, 0x61);
		ASSERT_NE(creature, nullptr);
		EXPECT_EQ(creature->getType(), type);
		EXPECT_TRUE(creature->isUnpassable());
		EXPECT_TRUE(stoppedAtSentinel(message));
	}
}

TEST_F(GameReaders, CommonPartFieldsAtTheVersionBoundaries)
{
	struct Case
	{
		std::uint32_t m_version;
		bool m_extraByte;
		bool m_helpers;
		bool m_vocation;
		bool m_icons;
	};
	// Helpers up to 1184, the vocation of players from 1220, the icon list from 1240.
	const Case cases[] = {
		{1184, true, true, false, false},
		{1185, true, false, false, false},
		{1220, true, false, true, false},
		{1250, true, false, true, true},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_version);
		setVersion(test.m_version);
		Record known;
		known.u32(0).u32(0x10000005).u8(0).string("Known");
		known.u8(100).u8(0).u16(128).u8(1).u8(2).u8(3).u8(4).u8(0).u16(0).u8(0).u8(0).u16(220);
		if(test.m_icons)
			known.u8(0);
		known.u8(0).u8(0).u8(0).u8(0);
		if(test.m_vocation)
			known.u8(13);
		known.u8(0).u8(255);
		if(test.m_extraByte)
			known.u8(0);
		if(test.m_helpers)
			known.u16(0);
		NetworkMessage& first = known.u8(1).done();
		ASSERT_NE(ProtocolGame::readCreature(first, 0x61), nullptr);
		EXPECT_TRUE(stoppedAtSentinel(first));

		// Kind 0x62 has no guild emblem and reads every field even for an unknown creature.
		Record update;
		update.u32(0x7777).u8(50).u8(0).u16(128).u8(1).u8(2).u8(3).u8(4).u8(0).u16(0).u8(0).u8(0).u16(220);
		if(test.m_icons)
			update.u8(2).u8(1).u16(9).u8(2).u16(9);
		update.u8(0).u8(0).u8(0);
		if(test.m_vocation)
			update.u8(3);
		update.u8(0).u8(1);
		if(test.m_extraByte)
			update.u8(0);
		if(test.m_helpers)
			update.u16(0);
		NetworkMessage& second = update.u8(1).done();
		EXPECT_EQ(ProtocolGame::readCreature(second, 0x62), nullptr);
		EXPECT_TRUE(stoppedAtSentinel(second));
		g_map.reset();
	}
}

TEST_F(GameReaders, ReplacedAndRemovedCreaturesLeaveNoTileBehind)
{
	setVersion(772);
	const Position square(100, 100, 7);
	auto creatureRecord = [](std::uint32_t removeId, std::uint32_t id) {
		Record record;
		record.u32(removeId).u32(id).string("Someone").u8(100).u8(0).u16(128).u8(0).u8(0).u8(0).u8(0);
		record.u8(0).u8(0).u16(220).u8(0).u8(0);
		return record;
	};
	Record first = creatureRecord(0, 0x10000001);
	Creature* player = ProtocolGame::readCreature(first.done(), 0x61);
	ASSERT_NE(player, nullptr);
	EXPECT_TRUE(player->isLocalPlayer());
	EXPECT_EQ(g_map.getLocalPlayer(), player);
	g_map.setCenterPosition(square);
	g_map.getOrCreateTile(square)->addThing(player, false, false);

	// A new creature that replaces the player standing on a tile: the tile forgets the old one.
	Record second = creatureRecord(0x10000001, 0x40000002);
	Creature* monster = ProtocolGame::readCreature(second.done(), 0x61);
	ASSERT_NE(monster, nullptr);
	EXPECT_EQ(g_map.getCreatureById(0x10000001), nullptr);
	EXPECT_EQ(g_map.getLocalPlayer(), nullptr);
	EXPECT_EQ(g_map.getTile(square)->getCreatures().size(), 0u);

	// A record that names itself as the one to replace, for a creature nobody knows, creates
	// nothing but is still read to its end.
	Record unknown = creatureRecord(0x40000009, 0x40000009);
	NetworkMessage& message = unknown.done();
	EXPECT_EQ(ProtocolGame::readCreature(message, 0x61), nullptr);
	EXPECT_TRUE(stoppedAtSentinel(message));

	// A turn of a known creature and of an unknown one.
	Record turnRecord;
	NetworkMessage& turn = turnRecord.u32(0x40000002).u8(3).done();
	EXPECT_EQ(ProtocolGame::readCreature(turn, 0x63), monster);
	EXPECT_EQ(monster->getDirection(), 3);
	EXPECT_TRUE(stoppedAtSentinel(turn));
}

TEST_F(GameReaders, ItemRecords)
{
	const Position square(100, 100, 7);
	struct Case
	{
		std::uint32_t m_version;
		std::uint16_t m_id;
		std::vector<std::uint8_t> m_fields;
		// The count of a stackable item; 0 where the record carries none to compare.
		std::uint16_t m_count;
	};
	const Case cases[] = {
		{772, PLAIN, {}, 0},
		{772, STACKABLE, {25}, 25},
		{772, FLUID, {4}, 0},
		{772, NO_TYPE, {}, 0},
		// The mark byte from 1000 to 1184, and only the mark byte for an id without a type.
		{1098, STACKABLE, {0, 30}, 30},
		{1098, NO_TYPE, {0}, 0},
		{1250, STACKABLE, {200}, 200},
		// The loot flag of containers from 1150; its value only when the flag is set.
		{1150, CONTAINER, {0, 0}, 0},
		{1150, CONTAINER, {0, 1, 9, 9, 9, 9}, 0},
		// The starting phase of animated items from 910.
		{1098, ANIMATED, {0, 255}, 0},
		{1098, ANIMATED, {0, 254}, 0},
		{772, ANIMATED, {}, 0},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_version);
		SCOPED_TRACE(test.m_id);
		setVersion(test.m_version);
		Record record;
		for(std::uint8_t byte : test.m_fields)
			record.u8(byte);
		NetworkMessage& message = record.done();
		std::unique_ptr<Item> item(ProtocolGame::readMapItem(message, test.m_id, square));
		ASSERT_NE(item, nullptr);
		if(test.m_count)
		{
			EXPECT_EQ(item->getCount(), test.m_count);
		}
		EXPECT_TRUE(stoppedAtSentinel(message));

		message.setOffset(0);
		std::unique_ptr<ItemUI> windowItem(ProtocolGame::readItem(message, test.m_id));
		EXPECT_EQ(windowItem == nullptr, test.m_id == NO_TYPE);
		if(windowItem && test.m_count)
		{
			EXPECT_EQ(windowItem->getCount(), test.m_count);
		}
		EXPECT_TRUE(stoppedAtSentinel(message));
	}

	// A hangable item takes its count, and so its look, from the hooks on its tile.
	setVersion(772);
	for(auto [hook, count] : {std::pair<std::uint16_t, std::uint16_t>{HOOK_SOUTH, 2}, {HOOK_EAST, 3}, {PLAIN, 1}})
	{
		// The map keeps its tiles across a reset, so each case empties the square first.
		g_map.setCenterPosition(square);
		g_map.resetOrCreateTile(square, 0)->addThing(createItem(square, hook, 1, -1), false, false);
		Record empty;
		NetworkMessage& message = empty.done();
		std::unique_ptr<Item> item(ProtocolGame::readMapItem(message, HANGABLE, square));
		EXPECT_EQ(item->getPatternX(), count - 1) << hook;
		EXPECT_TRUE(stoppedAtSentinel(message));
	}
}
