/*
 * Calls the send methods of the global game and compares the exact bytes that reach the test
 * connection, one inner list per message. Sending needs both the in-game state and an open
 * connection, and the fixture sets up the two. Version and features decide the message layout, so
 * a test chooses them before it sends. Taking the sent messages also empties the record, so each
 * comparison sees only what came after the one before.
 */
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "support/EngineTestAccess.h"
#include "support/GameWire.h"
#include "world/Creature.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;
using Sent = std::vector<Bytes>;

class PlayerActions : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Saved before the assertion: if that fails, the test body is skipped but TearDown still
		// runs and needs the value.
		m_savedVersion = g_clientVersion;
		g_game = Game();
		ASSERT_TRUE(m_wire.isOpen());
		EngineTestAccess::setInGame(g_engine, true);
		m_creature.setId(77);
	}
	void TearDown() override
	{
		EngineTestAccess::setInGame(g_engine, false);
		m_wire.close();
		g_game = Game();
		g_clientVersion = m_savedVersion;
		// The fresh game has to get its features again, and only after the version is restored,
		// since they are derived from it.
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}
	static void setVersion(std::uint32_t version)
	{
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
	}

	GameWire m_wire;
	Creature m_creature;
	std::uint32_t m_savedVersion = 772;
};
} // namespace

TEST_F(PlayerActions, AttackAndFollowCancelEachOtherWithTheirSequence)
{
	setVersion(1098);
	g_game.enableFeature(FeatureTargetSequence);
	g_game.sendFollow(&m_creature);
	// Target and sequence are 32-bit values with the low byte first. The sequence is the
	// creature's own id here, so 77 appears twice; 300 is 0x12C and becomes 0x2C, 1, 0, 0 below.
	EXPECT_EQ(m_wire.takeSent(), (Sent{{0xA2, 77, 0, 0, 0, 77, 0, 0, 0}}));

	Creature other;
	other.setId(300);
	g_game.sendAttack(&other);
	// The follow is cancelled with the sequence it went out with.
	EXPECT_EQ(m_wire.takeSent(), (Sent{{0xA2, 0, 0, 0, 0, 77, 0, 0, 0}, {0xA1, 0x2C, 1, 0, 0, 0x2C, 1, 0, 0}}));
	EXPECT_EQ(g_game.getFollowTargetId(), 0u);
	EXPECT_EQ(g_game.getAttackTargetId(), 300u);

	// Stopping keeps the last sequence.
	g_game.sendAttack(nullptr);
	EXPECT_EQ(m_wire.takeSent(), (Sent{{0xA1, 0, 0, 0, 0, 0x2C, 1, 0, 0}}));
}

TEST_F(PlayerActions, OlderServersCountTheTargetRequests)
{
	setVersion(860);
	g_game.disableFeature(FeatureTargetSequence);
	g_game.sendAttack(&m_creature);
	g_game.sendAttack(nullptr);
	EXPECT_EQ(m_wire.takeSent(), (Sent{{0xA1, 77, 0, 0, 0}, {0xA1, 0, 0, 0, 0}}));
	// The first two requests were counted although their messages carried no sequence, so the
	// third one goes out with 3.
	g_game.enableFeature(FeatureTargetSequence);
	g_game.sendAttack(nullptr);
	EXPECT_EQ(m_wire.takeSent(), (Sent{{0xA1, 0, 0, 0, 0, 3, 0, 0, 0}}));
}

TEST_F(PlayerActions, NothingGoesOutOfTheGameOrWithoutAGameConnection)
{
	setVersion(1098);
	g_game.setValidationTimer(300);
	g_engine.setLightingEnabled(false);
	g_game.onGmActions();

	EngineTestAccess::setInGame(g_engine, false);
	g_game.sendFollow(&m_creature);
	// The attack replaces the follow even when nothing can be sent, which is why the follow target
	// is 0 afterwards.
	g_game.sendAttack(&m_creature);
	g_game.sendTurn(2);
	g_game.sendPing();
	g_game.sendLogout();
	EXPECT_EQ(m_wire.takeSent(), Sent{});
	// The targets are still kept, and a logout out of the game changes nothing.
	EXPECT_EQ(g_game.getAttackTargetId(), 77u);
	EXPECT_EQ(g_game.getFollowTargetId(), 0u);
	EXPECT_TRUE(g_game.hasGmActions());
	EXPECT_FALSE(g_engine.isLightingEnabled());

	EngineTestAccess::setInGame(g_engine, true);
	g_game.sendLogout();
	// The logout first reports the validation count, 300 as 0x2C, 0x01, and then sends its own
	// byte.
	EXPECT_EQ(m_wire.takeSent(), (Sent{{0xE9, 0x2C, 0x01}, {0x14}}));
	EXPECT_FALSE(g_game.hasGmActions());
	EXPECT_TRUE(g_engine.isLightingEnabled());

	// In the game without a connection the logout still resets its flags.
	g_game.onGmActions();
	g_engine.setLightingEnabled(false);
	m_wire.close();
	g_game.sendLogout();
	EXPECT_FALSE(g_game.hasGmActions());
	EXPECT_TRUE(g_engine.isLightingEnabled());
}

TEST_F(PlayerActions, TurnsAndPings)
{
	setVersion(1098);
	g_game.enableFeature(FeaturePing);
	// Directions 0 to 3 become 0x6F to 0x72. Direction 4 is out of range and sends nothing, so
	// five calls leave four messages.
	for(std::uint8_t direction = 0; direction <= 4; ++direction)
		g_game.sendTurn(direction);
	g_game.sendPing();
	// The first ping is still unanswered, so this one is dropped; the ping back does not wait for
	// it.
	g_game.sendPing();
	g_game.sendPingBack();
	EXPECT_EQ(m_wire.takeSent(), (Sent{{0x6F}, {0x70}, {0x71}, {0x72}, {0x1D}, {0x1E}}));
}

TEST_F(PlayerActions, TradeActionsAddTheEngineSettings)
{
	setVersion(860);
	g_game.disableFeature(FeatureItemCountU16);
	const bool ignoreCapacity = g_engine.getIgnoreCapacity();
	const bool backpacks = g_engine.getBuyWithBackpacks();
	const bool keepEquipped = g_engine.getKeepEquipped();
	g_engine.setIgnoreCapacity(true);
	g_engine.setBuyWithBackpacks(false);
	g_engine.setSellEquipped(true);
	// The item id goes out as 2, 1, then come 3 and 5, the amount in one byte because the 16-bit
	// count feature is off. The buy message ends with the capacity and backpack settings, the sell
	// message with the equipped setting.
	g_game.sendBuyItem(0x0102, 3, 5);
	g_game.sendSellItem(0x0102, 3, 5);
	g_engine.setIgnoreCapacity(false);
	g_engine.setBuyWithBackpacks(true);
	g_engine.setSellEquipped(false);
	g_game.sendBuyItem(0x0102, 3, 5);
	g_game.sendSellItem(0x0102, 3, 5);
	EXPECT_EQ(m_wire.takeSent(), (Sent{{0x7A, 2, 1, 3, 5, 1, 0}, {0x7B, 2, 1, 3, 5, 1}, {0x7A, 2, 1, 3, 5, 0, 1},
		{0x7B, 2, 1, 3, 5, 0}}));
	g_engine.setIgnoreCapacity(ignoreCapacity);
	g_engine.setBuyWithBackpacks(backpacks);
	g_engine.setSellEquipped(keepEquipped);
}

TEST_F(PlayerActions, MountAndInvitationsPassTheirArgumentsOn)
{
	setVersion(1098);
	g_game.sendMount(1);
	g_game.sendMount(0);
	// Channel ids travel as 16 bits.
	g_game.sendInviteToChannel("Bob", 0x10002);
	// The name follows its 16-bit length. Channel 0x10002 loses its upper half and arrives as 2,
	// 0.
	EXPECT_EQ(m_wire.takeSent(), (Sent{{0xD4, 1}, {0xD4, 0}, {0xAB, 3, 0, 'B', 'o', 'b', 2, 0}}));
}

TEST_F(PlayerActions, ActionsOfOneFrameArriveInOrderUnderTheSessionFraming)
{
	setVersion(1150);
	const std::uint32_t key[4] = {0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10};
	// The framing has to be chosen before the first send, so that all messages of the test pass
	// through it.
	m_wire.useSessionFraming(key);
	g_game.sendTurn(1);
	g_game.sendLookAtCreature(0x10000001);
	g_game.sendPing();
	// The ping is out: another waits for its answer.
	g_game.sendPing();
	EXPECT_EQ(m_wire.takeSent(), (Sent{{0x70}, {0x8D, 1, 0, 0, 0x10}, {0x1D}}));
	// Every sequence word followed the one before.
	EXPECT_EQ(m_wire.getProblems(), std::vector<std::string>{});
}
