/*
 * Feeds hand-built server packets about the player's state through the fixture's parser at several
 * client versions and checks what ends up in the global game and engine objects. The same opcode
 * is sent at different versions because its layout changes between them, and the alignment check
 * shows whether a message was read to its exact length. Since the state is global, later packets
 * in a test build on values left by earlier ones, and the test class puts back the client version
 * and the fields it lists afterwards.
 */
#include "NetFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "world/Creature.h"
#include "net/ProtocolGame.h"
#include "ui/dialogs/MessageWindow.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

void add16(Bytes& bytes, std::uint16_t value)
{
	appendU16(bytes, value);
}

class GamePlayerState : public ::testing::Test
{
protected:
	void SetUp() override { m_savedVersion = g_clientVersion; }
	void TearDown() override
	{
		g_game.setCapacity(0, 0);
		g_game.setConditionIcons(0);
		g_game.setInBattle(false);
		g_game.setValidationTimer(0);
		g_game.setServerValidationTimer(0);
		// The version goes back first because the feature setup on the next line takes it as its
		// argument.
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}

	std::uint32_t m_savedVersion = 772;
};
}

TEST_F(GamePlayerState, StatsAndSkillsAcrossTheGenerations)
{
	// 1098: u16 health, u32 capacities in hundredths, u64 experience, five rate parts, u16 mana,
	// the magic level with its base, then soul, stamina, speed, regeneration, training and two
	// dropped fields.
	Bytes stats = {0xA0};
	add16(stats, 150);
	add16(stats, 200);
	appendU32(stats, 12345);
	appendU32(stats, 40000);
	// The 64-bit experience is written as two 32-bit halves, low half first, so 1000 and 0 read as
	// 1000.
	appendU32(stats, 1000);
	appendU32(stats, 0);
	add16(stats, 8);
	stats.push_back(50);
	for(std::uint16_t part : {100, 50, 0, 0, 150})
		add16(stats, part);
	add16(stats, 30);
	add16(stats, 40);
	stats.insert(stats.end(), {3, 2, 10, 100});
	for(std::uint16_t word : {2520, 220, 30, 60, 0})
		add16(stats, word);
	stats.push_back(0);
	parseAndCheckAlignment(1098, stats);
	EXPECT_EQ(g_game.getHealth(), 150u);
	EXPECT_EQ(g_game.getMaxHealth(), 200u);
	EXPECT_DOUBLE_EQ(g_game.getFreeCapacity(), 123.45);
	EXPECT_DOUBLE_EQ(g_game.getTotalCapacity(), 400.0);
	EXPECT_EQ(g_game.getExperience(), 1000u);
	EXPECT_EQ(g_game.getLevel(), 8);
	EXPECT_EQ(g_game.getXpVoucherBonus(), 50);
	EXPECT_EQ(g_game.getMagicLevel(), 3);
	EXPECT_EQ(g_game.getBaseMagicLevel(), 2);
	EXPECT_EQ(g_game.getSoul(), 100);
	EXPECT_EQ(g_game.getStamina(), 2520);
	EXPECT_EQ(g_game.getBaseSpeed(), 220);

	// 1150: the total capacity comes at the end of the skills message; the free capacity stays.
	Bytes skills = {0xA1};
	// Level and base are equal for each skill, from 10 for skill 0 to 22 for skill 12. Only the
	// first seven carry a percent byte, so skill 7 must report 0.
	for(std::uint16_t skill = 0; skill < 13; ++skill)
	{
		add16(skills, std::uint16_t(10 + skill));
		add16(skills, std::uint16_t(10 + skill));
		if(skill < 7)
			skills.push_back(42);
	}
	appendU32(skills, 55000);
	appendU32(skills, 7);
	parseAndCheckAlignment(1150, skills);
	// This message has no free capacity, so 123.45 must survive from the stats packet above; the
	// two packets depend on this order.
	EXPECT_DOUBLE_EQ(g_game.getFreeCapacity(), 123.45);
	EXPECT_DOUBLE_EQ(g_game.getTotalCapacity(), 550.0);
	EXPECT_EQ(g_game.getSkillLevel(12), 22);
	EXPECT_EQ(g_game.getSkillPercent(6), 42);
	EXPECT_EQ(g_game.getSkillPercent(7), 0);

	// 1200: the magic level leads the skills, its percent in hundredths behind a dropped word.
	Bytes hundredths = {0xA1};
	// Record 0 is the magic level and records 1 to 13 are the skills, so the eight records with a
	// percent are the magic level and skills 0 to 6.
	for(std::uint16_t record = 0; record < 14; ++record)
	{
		add16(hundredths, 20);
		add16(hundredths, 18);
		if(record < 8)
		{
			add16(hundredths, 0xFFFF);
			add16(hundredths, 9950);
		}
	}
	appendU32(hundredths, 55000);
	appendU32(hundredths, 7);
	parseAndCheckAlignment(1200, hundredths);
	EXPECT_EQ(g_game.getMagicLevel(), 20);
	EXPECT_EQ(g_game.getBaseMagicLevel(), 18);
	// 9950 hundredths are 99.5 percent, and the fraction is cut off, not rounded up.
	EXPECT_EQ(g_game.getMagicLevelPercent(), 99);
	EXPECT_EQ(g_game.getSkillPercent(0), 99);
}

TEST_F(GamePlayerState, ShortAndDroppedMessagesKeepTheirLength)
{
	// The icon mask grows with the version: one byte at 772, two at 1098, four at 1250. The low
	// byte comes first, so 0x00, 0x01 gives 0x100.
	parseAndCheckAlignment(1098, {0xA2, 0x80, 0x00});
	EXPECT_EQ(g_game.getConditionIcons(), 0x80u);
	parseAndCheckAlignment(1250, {0xA2, 0x00, 0x01, 0x00, 0x00});
	EXPECT_EQ(g_game.getConditionIcons(), 0x100u);
	parseAndCheckAlignment(772, {0xA2, 0x04});
	EXPECT_EQ(g_game.getConditionIcons(), 0x04u);

	// Three messages share one packet, with bodies of 5, 5 and 4 bytes; a wrong length in one
	// would make the next opcode be read from the wrong place.
	parseAndCheckAlignment(1098, {0xA4, 1, 0, 0, 0, 0, 0xA5, 2, 0, 0, 0, 0, 0xA6, 0, 0, 0, 0});
	// Below 1200 0xA8 is one byte; from 1200 its kind decides what follows.
	parseAndCheckAlignment(1098, {0xA8, 2});
	parseAndCheckAlignment(1250, {0xA8, 2, 1, 0, 'a', 0, 0, 7, 8});
	parseAndCheckAlignment(1250, {0xA8, 4, 1, 2, 3, 4, 7, 8});
	parseAndCheckAlignment(1250, {0xA9, 1, 0, 2, 0, 'h', 'i'});
	parseAndCheckAlignment(1098, {0x9F, 1, 0, 0, 0, 0, 3, 2, 0, 9, 9});
	parseAndCheckAlignment(860, {0x9F, 1, 3, 0, 0});
}

TEST_F(GamePlayerState, EnteringABattleCountsOneExtraTickOnce)
{
	// Full health, so that the tick does not start the count anew.
	g_game.setHealth(100, 100);
	g_game.setValidationTimer(5);
	parseAndCheckAlignment(1098, {0xA2, 0x80, 0x00});
	EXPECT_TRUE(g_game.isInBattle());
	EXPECT_EQ(g_game.getValidationTimer(), 6);
	// The same icons again are no new entry into battle, so the count stays at 6.
	parseAndCheckAlignment(1098, {0xA2, 0x80, 0x00});
	EXPECT_EQ(g_game.getValidationTimer(), 6);

	// The server's own count raises the check's count at once.
	parseAndCheckAlignment(1098, {0x05, 100, 0});
	EXPECT_EQ(g_game.getValidationTimer(), 100);
}

TEST_F(GamePlayerState, CancelTargetOnlyForTheCurrentRequest)
{
	// The id matters because the cancels below carry it as their sequence: 0x40000006 matches
	// nothing and leaves both targets, while 0x40000005 and 0 clear them.
	Creature target;
	target.setId(0x40000005);
	struct Case
	{
		std::uint32_t m_version;
		Bytes m_message;
		bool m_cleared;
	};
	const Case cases[] = {
		// Without sequences every cancel counts.
		{772, {0xA3}, true},
		{1098, {0xA3, 0x06, 0x00, 0x00, 0x40}, false},
		{1098, {0xA3, 0x05, 0x00, 0x00, 0x40}, true},
		{1098, {0xA3, 0x00, 0x00, 0x00, 0x00}, true},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_message.size());
		g_clientVersion = test.m_version;
		// Both targets are set anew for each case, since a cancel that counts leaves them at 0.
		g_game.sendAttack(&target);
		g_game.setFollowTargetId(9);
		parseAndCheckAlignment(test.m_version, test.m_message);
		EXPECT_EQ(g_game.getAttackTargetId(), test.m_cleared ? 0u : target.getId());
		EXPECT_EQ(g_game.getFollowTargetId(), test.m_cleared ? 0u : 9u);
	}
	// The teardown does not touch the targets, and the id must not outlive the local creature it
	// names.
	g_game.setAttackTargetId(0);
	g_game.setFollowTargetId(0);
}

TEST_F(GamePlayerState, PlayerModesSetTheEngine)
{
	// At 772 the message ends after three modes; the 1000 message below has a fourth byte, the PvP
	// mode.
	parseAndCheckAlignment(772, {0xA7, 2, 1, 0});
	EXPECT_EQ(g_engine.getAttackMode(), 2);
	EXPECT_EQ(g_engine.getChaseMode(), 1);
	EXPECT_EQ(g_engine.getSecureMode(), 0);
	EXPECT_EQ(g_engine.getPvpMode(), 0);
	parseAndCheckAlignment(1000, {0xA7, 3, 0, 1, 2});
	EXPECT_EQ(g_engine.getAttackMode(), 3);
	EXPECT_EQ(g_engine.getSecureMode(), 1);
	EXPECT_EQ(g_engine.getPvpMode(), 2);
}
