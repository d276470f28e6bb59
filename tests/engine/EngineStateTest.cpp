/*
 * Checks the state an Engine keeps between calls, without a window or a running game. Each test
 * gets its own Engine from the fixture, sets values through the setters and reads them back,
 * including with indices past the ends of the tables. The last two tests go on to connect(), which
 * takes its address from the login settings or from the selected character and shows its result in
 * g_connection. That global outlives an Engine, so the fixture closes the connection after every
 * test.
 */
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "net/Connection.h"
#include "net/Protocol.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// googletest constructs a new fixture for each test, so no setting carries over. TearDown may run
// with no connection open, because closeConnection accepts that.
class EngineState : public ::testing::Test
{
protected:
	void TearDown() override { m_engine->closeConnection(); }
	std::unique_ptr<Engine> m_engine = std::make_unique<Engine>();
};

CharacterDetail character(const char* name, const char* world, const char* address, std::uint16_t port)
{
	CharacterDetail detail;
	detail.m_name = name;
	detail.m_worldName = world;
	detail.m_worldAddress = address;
	detail.m_worldPort = port;
	return detail;
}
}

TEST_F(EngineState, TheFrameLimiterRunsOnlyWithoutVerticalSyncAndWithALimit)
{
	// The limiter is still off after the limit alone is switched on, so vertical sync must start
	// enabled. From there each check changes one setting at a time.
	EXPECT_FALSE(m_engine->isFrameLimiterOn());
	m_engine->setNolimitFramerate(false);
	EXPECT_FALSE(m_engine->isFrameLimiterOn());
	m_engine->setVerticalSync(false);
	EXPECT_TRUE(m_engine->isFrameLimiterOn());
	m_engine->setNolimitFramerate(true);
	EXPECT_FALSE(m_engine->isFrameLimiterOn());
	m_engine->setNolimitFramerate(false);
	m_engine->setVerticalSync(true);
	EXPECT_FALSE(m_engine->isFrameLimiterOn());
}

TEST_F(EngineState, VipNotesAreReplacedWholeAndNeverInsertedByALookUp)
{
	// The second look-up matters: if the first had inserted a default entry, this one would find
	// it.
	EXPECT_EQ(m_engine->findVipData(7), nullptr);
	EXPECT_EQ(m_engine->findVipData(7), nullptr);
	m_engine->setVipData(7, "healer", 3, true);
	// Empty, zero and false values must overwrite too. A merge that skipped them would leave
	// "healer", 3 and true.
	m_engine->setVipData(7, "", 0, false);
	const VipData* note = m_engine->findVipData(7);
	ASSERT_NE(note, nullptr);
	EXPECT_EQ(note->m_description, "");
	EXPECT_EQ(note->m_icon, 0u);
	EXPECT_FALSE(note->m_notify);
}

TEST_F(EngineState, FilterAndLightingModesCountAsOnForAnyNonZeroValue)
{
	// Mode 2 tells a test for non-zero from a comparison with 1.
	const std::pair<std::uint8_t, bool> modes[] = {{0, false}, {1, true}, {2, true}};
	for(const auto& [mode, on] : modes)
	{
		m_engine->setAntialiasing(mode);
		EXPECT_EQ(m_engine->isAntialiasingOn(), on) << int(mode);
		m_engine->setLightingMode(mode);
		EXPECT_EQ(m_engine->isLightingEnabled(), on) << int(mode);
	}
	// The loop leaves mode 2 set; switching lighting on by flag stores LIGHTING_PLAIN.
	m_engine->setLightingEnabled(true);
	EXPECT_EQ(m_engine->getLightingMode(), LIGHTING_PLAIN);
}

TEST_F(EngineState, NamedHotkeysAndScreenshotTriggersAreSlotsOfTheirTables)
{
	// A slot is 12 times the row plus the key number less one, with the rows plain, Shift and
	// Ctrl: Ctrl+F12 is 2 * 12 + 11 = 35.
	m_engine->setHotkeyF1("exura");
	m_engine->setHotkeyShiftF1("utani hur");
	m_engine->setHotkeyCtrlF12("!share");
	m_engine->setAutoSendCtrlF12(true);
	EXPECT_EQ(m_engine->getHotkeyText(0), "exura");
	EXPECT_EQ(m_engine->getHotkeyText(12), "utani hur");
	EXPECT_EQ(m_engine->getHotkeyText(35), "!share");
	EXPECT_TRUE(m_engine->getHotkeyAutoSend(35));
	EXPECT_FALSE(m_engine->getAutoSendCtrlF11());
	m_engine->setHotkeyText(23, "x");
	EXPECT_EQ(m_engine->getHotkeyShiftF12(), "x");

	m_engine->setScreenshotOnFishingAdvance(true);
	m_engine->setScreenshotOnCharacterDeath(true);
	// Every trigger is read, so a setter that wrote to a neighbouring slot as well would be
	// noticed.
	for(std::uint8_t trigger = 0; trigger < SCREENSHOT_TRIGGER_COUNT; ++trigger)
	{
		bool expected = trigger == SCREENSHOT_ON_FISHING_ADVANCE || trigger == SCREENSHOT_ON_CHARACTER_DEATH;
		EXPECT_EQ(m_engine->getScreenshotTrigger(ScreenshotTrigger(trigger)), expected) << int(trigger);
	}
}

TEST_F(EngineState, IndicesOutsideTheirTablesNeverReachMemoryBeyondThem)
{
	// getThingLocation returns a reference that can be written through, so it needs a real entry
	// for any index: 2 and 255 both land on entry 1.
	m_engine->getThingLocation(1).m_thingId = 5;
	EXPECT_EQ(m_engine->getThingLocation(2).m_thingId, 5);
	EXPECT_EQ(m_engine->getThingLocation(255).m_thingId, 5);

	// Writes past the rows are dropped rather than moved to the last row, which would turn one of
	// the rows below to false.
	m_engine->setSkillBar(7, false);
	m_engine->setSkillBar(255, false);
	EXPECT_FALSE(m_engine->getSkillBar(7));
	for(std::uint8_t row = 0; row < SKILL_BAR_COUNT; ++row)
		EXPECT_TRUE(m_engine->getSkillBar(row));

	// 36 is the first index past the slots 0 to 35. The write is lost and the read gives an empty
	// text.
	m_engine->setHotkeyText(36, "lost");
	m_engine->setHotkeyAutoSend(200, true);
	EXPECT_EQ(m_engine->getHotkeyText(36), "");
	EXPECT_FALSE(m_engine->getHotkeyAutoSend(200));

	EXPECT_EQ(m_engine->getSelectedWorldName(), "");
	m_engine->setCharacterList({character("Knight", "Antica", "10.0.0.1", 7172)});
	m_engine->setSelectedCharacterIndex(-1);
	EXPECT_EQ(m_engine->getSelectedCharacter().m_name, "");
	m_engine->setSelectedCharacterIndex(0);
	EXPECT_EQ(m_engine->getSelectedWorldName(), "Antica");
}

TEST_F(EngineState, ConnectReplacesTheLiveConnection)
{
	struct Case
	{
		const char* port;
		std::uint16_t expected;
	};
	// The port text is read as a decimal number from its leading digits.
	const Case cases[] = {{"7171", 7171}, {"7172abc", 7172}, {"abc", 0}, {"", 0}};
	m_engine->setLoginHost("login.example");
	for(const Case& c : cases)
	{
		m_engine->setLoginPort(c.port);
		Connection* connection = m_engine->connect(false);
		ASSERT_NE(connection, nullptr);
		// The caller gets the same pointer that g_connection holds. The next connect replaces that
		// connection, so the pointer is good for this round only.
		EXPECT_EQ(g_connection, connection);
		EXPECT_EQ(connection->getHost(), "login.example");
		EXPECT_EQ(connection->getPort(), c.expected) << c.port;
		EXPECT_EQ(connection->getProtocol()->getProtocolGame(), nullptr);
	}

	m_engine->setCharacterList(
		{character("Knight", "Antica", "10.0.0.1", 7172), character("Druid", "Secura", "10.0.0.2", 7173)});
	// Host and port now come from the character at index 1, not from the login settings, which are
	// still set.
	m_engine->setSelectedCharacterIndex(1);
	Connection* game = m_engine->connect(true);
	ASSERT_NE(game, nullptr);
	EXPECT_EQ(game->getHost(), "10.0.0.2");
	EXPECT_EQ(game->getPort(), 7173);
	EXPECT_NE(game->getProtocol()->getProtocolGame(), nullptr);

	m_engine->closeConnection();
	EXPECT_EQ(g_connection, nullptr);
	m_engine->closeConnection();
}

TEST_F(EngineState, AGameConnectionWithoutASelectedCharacterMakesNothing)
{
	// With two characters the valid indices are 0 and 1, so 2 is the first one past the end.
	const std::int32_t indices[] = {-1, 2, 100000};
	m_engine->setCharacterList(
		{character("Knight", "Antica", "10.0.0.1", 7172), character("Druid", "Secura", "10.0.0.2", 7173)});
	for(std::int32_t index : indices)
	{
		// Opens a login connection first, so that the null g_connection below shows the failed
		// call closed something.
		m_engine->connect(false);
		m_engine->setSelectedCharacterIndex(index);
		EXPECT_EQ(m_engine->connect(true), nullptr) << index;
		// The old connection is closed all the same.
		EXPECT_EQ(g_connection, nullptr) << index;
	}
}
