#include "NetFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "support/LogCapture.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

const std::uint32_t KNOWN = 0x40000001;
const std::uint32_t UNKNOWN = 0x40000099;

// The opcode, the creature id and the bytes that follow it.
Bytes creatureMessage(std::uint8_t opcode, std::uint32_t id, std::initializer_list<int> fields)
{
	Bytes bytes = {opcode};
	appendU32(bytes, id);
	for(int field : fields)
		bytes.push_back(std::uint8_t(field));
	return bytes;
}

class GameCreatureMessages : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		m_creature = new Creature();
		m_creature->setId(KNOWN);
		g_map.addCreature(KNOWN, m_creature);
		g_game.setPlayerId(0x10000001);
	}

	void TearDown() override
	{
		g_map.reset();
		g_game.setPlayerId(0);
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}

	Creature* m_creature = nullptr;
	std::uint32_t m_savedVersion = 772;
};
}

TEST_F(GameCreatureMessages, PropertiesOfAKnownCreature)
{
	parseAndCheckAlignment(772, creatureMessage(0x8C, KNOWN, {40}));
	EXPECT_EQ(m_creature->getHealthPercent(), 40);
	parseAndCheckAlignment(772, creatureMessage(0x8D, KNOWN, {6, 215}));
	EXPECT_EQ(m_creature->getLightIntensity(), 6);
	EXPECT_EQ(m_creature->getLightColor(), 215);
	parseAndCheckAlignment(772, creatureMessage(0x90, KNOWN, {3}));
	EXPECT_EQ(m_creature->getSkull(), 3);
	parseAndCheckAlignment(772, creatureMessage(0x91, KNOWN, {2}));
	EXPECT_EQ(m_creature->getPartyShield(), 2);
	parseAndCheckAlignment(772, creatureMessage(0x92, KNOWN, {1}));
	EXPECT_TRUE(m_creature->isUnpassable());

	// The speed: one word at 1058, a dropped word before it from 1059.
	parseAndCheckAlignment(1058, creatureMessage(0x8F, KNOWN, {0x2C, 0x01}));
	EXPECT_EQ(m_creature->getSpeed(), 300);
	parseAndCheckAlignment(1059, creatureMessage(0x8F, KNOWN, {0xFF, 0xFF, 0x90, 0x01}));
	EXPECT_EQ(m_creature->getSpeed(), 400);

	// Updates by kind: mana, health shown, the vocation modulo 10; other kinds read nothing more.
	parseAndCheckAlignment(1250, creatureMessage(0x8B, KNOWN, {11, 70}));
	EXPECT_EQ(m_creature->getManaPercent(), 70);
	parseAndCheckAlignment(1250, creatureMessage(0x8B, KNOWN, {12, 0}));
	EXPECT_FALSE(m_creature->isStatusKnown());
	parseAndCheckAlignment(1250, creatureMessage(0x8B, KNOWN, {13, 23}));
	parseAndCheckAlignment(1250, creatureMessage(0x8B, KNOWN, {14, 2, 1, 0, 0, 2, 0, 0}));
	parseAndCheckAlignment(1250, creatureMessage(0x8B, KNOWN, {0, 0x64, 0}));
	parseAndCheckAlignment(1250, creatureMessage(0x8B, KNOWN, {9}));

	// A summon's type: the owner decides from 1121; before it no owner is read.
	struct TypeCase
	{
		std::uint32_t m_version;
		Bytes m_message;
		std::uint8_t m_type;
	};
	Bytes ownSummon = creatureMessage(0x95, KNOWN, {3});
	appendU32(ownSummon, 0x10000001);
	Bytes otherSummon = creatureMessage(0x95, KNOWN, {3});
	appendU32(otherSummon, 0x10000002);
	const TypeCase types[] = {
		{1121, ownSummon, 3},
		{1121, otherSummon, 4},
		{1120, creatureMessage(0x95, KNOWN, {3}), 3},
	};
	for(const TypeCase& test : types)
	{
		SCOPED_TRACE(test.m_version);
		parseAndCheckAlignment(test.m_version, test.m_message);
		EXPECT_EQ(m_creature->getType(), test.m_type);
	}
}

TEST_F(GameCreatureMessages, UnknownCreaturesAreLoggedAndTheirMessagesRead)
{
	LogCapture log;
	parseAndCheckAlignment(772, creatureMessage(0x8C, UNKNOWN, {40}));
	ASSERT_EQ(log.getLines().size(), 1u);
	EXPECT_NE(log.getLines()[0].find("[ProtocolGame::parseCreatureHealth] Creature not found(ID: 1073741977)."),
		std::string::npos);

	// Marks: a count before 1035, one record from it; an unknown id in the list does not stop it.
	log.clear();
	Bytes marks = {0x93, 2};
	appendU32(marks, UNKNOWN);
	marks.insert(marks.end(), {0, 5});
	appendU32(marks, KNOWN);
	marks.insert(marks.end(), {0, 7});
	parseAndCheckAlignment(1034, marks);
	EXPECT_EQ(log.getLines().size(), 1u);
	parseAndCheckAlignment(1035, creatureMessage(0x93, KNOWN, {0, 255}));

	Bytes trappers = {0x87, 2};
	appendU32(trappers, KNOWN);
	appendU32(trappers, UNKNOWN);
	log.clear();
	parseAndCheckAlignment(1098, trappers);
	EXPECT_EQ(log.getLines().size(), 1u);

	// Helpers before 1220, a dropped list from it.
	parseAndCheckAlignment(1098, creatureMessage(0x94, KNOWN, {3, 0}));
	parseAndCheckAlignment(1220, {0x94, 1, 0, 1, 0, 2, 0});

	// The outfit: colours and addons, or an item look for look type 0; the mount from 870.
	parseAndCheckAlignment(860, creatureMessage(0x8E, KNOWN, {128, 0, 1, 2, 3, 4, 0}));
	parseAndCheckAlignment(1098, creatureMessage(0x8E, KNOWN, {0, 0, 0xD7, 0x0B, 0, 0}));

	// The dropped 0x80 records of each kind.
	parseAndCheckAlignment(1250, {0x80, 1, 1, 0, 1, 0, 2, 0, 0, 0});
	parseAndCheckAlignment(1250, {0x80, 4, 0, 0, 1, 1, 0, 'x'});
	parseAndCheckAlignment(1250, {0x80, 3, 1, 9, 0, 0, 1, 0, 5, 0, 0, 0});
	parseAndCheckAlignment(1250, {0x80, 0, 0, 0, 1, 0, 2, 3, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 1, 1, 0, 'y', 1});
	parseAndCheckAlignment(1250, {0x80, 7});
}
