#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_Console.h"
#include "ui/dialogs/MessageWindow.h"
#include "world/Map.h"

#include <gtest/gtest.h>

// Where the session puts the texts of the server and of the client itself: the screen's four
// heights, the chat's tabs, a message window; the ignore list and the options decide.

namespace
{
const char* const NOTHING = "-";

class GameTalk : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		g_clientVersion = 1098;
		g_game = Game();
		g_chat = Chat();
		g_chat.resetChannels();
		for(std::uint32_t kind = 0; kind < 4; ++kind)
			g_map.addScreenMessage(kind, 19, NOTHING);
	}
	void TearDown() override
	{
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		g_engine.setEventMessages(true);
		g_engine.setInfoMessages(true);
		g_engine.setStatusMessages(true);
		g_engine.setScreenshotOnCharacterDeath(false);
		g_engine.setAutoScreenshotPending(false);
		g_engine.getIgnoreList().clear();
		g_chat = Chat();
		g_clientVersion = m_savedVersion;
	}

	// The screen heights that show the text, as a string of their numbers.
	static std::string screensShowing(const std::string& text)
	{
		std::string kinds;
		for(std::uint32_t kind = 0; kind < 4; ++kind)
			if(g_map.getScreenText(kind).getLastText() == text)
				kinds += std::to_string(kind);
		return kinds;
	}
	static std::size_t linesIn(std::int32_t channelId)
	{
		Channel* tab = g_chat.findChannel(channelId);
		return tab ? tab->m_console->getMessages().size() : 0;
	}

	std::uint32_t m_savedVersion = 0;
};
}

TEST_F(GameTalk, TextMessagesGoToTheScreenAndTheServerLogByModeAndOption)
{
	struct Case
	{
		MessageMode m_mode;
		bool m_optionOn;
		const char* m_screens;
		std::size_t m_serverLog;
		std::size_t m_defaultTab;
	};
	const Case cases[] = {
		{MessageMode::Failure, true, "0", 0, 0},
		{MessageMode::Event, true, "0", 1, 0},
		{MessageMode::Event, false, "0", 0, 0},
		{MessageMode::TutorialHint, true, "0", 1, 0},
		{MessageMode::Warning, false, "2", 1, 0},
		{MessageMode::EventCentre, true, "1", 1, 0},
		{MessageMode::Info, false, "2", 0, 0},
		{MessageMode::Info3, true, "2", 1, 0},
		{MessageMode::StatusValue, true, "", 1, 0},
		{MessageMode::OthersValue, false, "", 1, 0},
		{MessageMode::Status, true, "0", 1, 0},
		{MessageMode::Broadcast, false, "", 1, 0},
		{MessageMode::ConsoleRed, false, "", 0, 1},
		{MessageMode::NpcFromQuiet, true, "", 0, 0},
		{MessageMode::Invalid, true, "", 0, 0},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(int(test.m_mode));
		SetUp();
		g_engine.setEventMessages(test.m_optionOn);
		g_engine.setInfoMessages(test.m_optionOn);
		g_engine.setStatusMessages(test.m_optionOn);
		g_game.showTextMessage(test.m_mode, "told %s%n");
		EXPECT_EQ(screensShowing("told %s%n"), test.m_screens);
		EXPECT_EQ(linesIn(CHANNEL_SERVER_LOG), test.m_serverLog);
		EXPECT_EQ(linesIn(CHANNEL_DEFAULT), test.m_defaultTab);
	}
}

TEST_F(GameTalk, ChannelNoticesFindTheirTabOrBecomeInfoAndHonourTheIgnoreList)
{
	g_chat.openChannel(9, "Trade", false, true);
	g_game.showTextMessage(MessageMode::ChannelText, "in the channel", 9);
	EXPECT_EQ(linesIn(9), 1u);
	// A channel whose tab is closed: an Info text on the screen and in the Server Log.
	g_game.showTextMessage(MessageMode::ChannelText2, "nowhere", 10);
	EXPECT_EQ(screensShowing("nowhere"), "2");
	EXPECT_EQ(linesIn(CHANNEL_SERVER_LOG), 1u);

	// An invitation or exclusion from an ignored player is held back and flashes the button.
	g_engine.getIgnoreList()["Evil"] = false;
	g_engine.setIgnoreListActive(true);
	g_game.showTextMessage(MessageMode::ChannelManagement, "Evil invites you to the channel.", 9);
	g_game.showTextMessage(MessageMode::ChannelManagement, "You have been excluded from the channel Evil's Channel.", 9);
	EXPECT_EQ(linesIn(9), 1u);
	EXPECT_NE(g_chat.getIgnoreFlashUntil(), 0u);
	g_game.showTextMessage(MessageMode::ChannelManagement, "Good invites you to the channel.", 9);
	EXPECT_EQ(linesIn(9), 2u);
	// A notice the text names no one in is shown.
	g_game.showTextMessage(MessageMode::ChannelManagement, "You have been excluded from the channel 's Channel.", 9);
	EXPECT_EQ(linesIn(9), 3u);

	g_game.showTextMessage(MessageMode::Market, "Offer accepted.");
	EXPECT_TRUE(isMessageShown("Market Message", "Offer accepted."));

	g_engine.setScreenshotOnCharacterDeath(true);
	g_game.showTextMessage(MessageMode::Failure, "You are dead!");
	EXPECT_FALSE(g_engine.isAutoScreenshotPending());
	g_game.showTextMessage(MessageMode::Event, "You are dead.");
	EXPECT_TRUE(g_engine.isAutoScreenshotPending());
}

TEST_F(GameTalk, PrivateAndAgedTextsFindTheirTabs)
{
	const Position nowhere(0, 0, 0);
	// Without a private tab a private text lands in the Default tab, a red one in the Server Log.
	g_game.onTalk("Ann", 1, 10, MessageMode::PrivateFrom, "hi", 0, nowhere);
	g_game.onTalk("Gm", 2, 10, MessageMode::RedPrivateFrom, "stop", 0, nowhere);
	EXPECT_EQ(linesIn(CHANNEL_DEFAULT), 1u);
	EXPECT_EQ(linesIn(CHANNEL_SERVER_LOG), 1u);
	EXPECT_EQ(screensShowing("Gm:\nstop"), "3");
	g_chat.openPrivateChannel("Ann");
	const std::int32_t annTab = g_chat.findPrivateChannel("Ann")->m_id;
	g_game.onTalk("Ann", 3, 10, MessageMode::PrivateFrom, "again", 0, nowhere);
	EXPECT_EQ(linesIn(annTab), 1u);
	// Muting private messages holds back everyone who is not white-listed.
	g_engine.setIgnorePrivateMessages(true);
	g_game.onTalk("Ann", 4, 10, MessageMode::PrivateFrom, "muted", 0, nowhere);
	EXPECT_EQ(linesIn(annTab), 1u);
	g_engine.setIgnorePrivateMessages(false);

	// An aged text carries the time it was said.
	g_chat.openChannel(CHANNEL_NOWHERE, "Old", false, true);
	g_game.onTalk("Bob", 5, 1, MessageMode::AuxAged, "long ago", 3600, nowhere);
	ASSERT_EQ(linesIn(CHANNEL_NOWHERE), 1u);
	// A copy: the next line may grow the console's queue and move its messages.
	const std::string agedTime = g_chat.findChannel(CHANNEL_NOWHERE)->m_console->getMessages().back().m_time;
	g_game.onTalk("Bob", 6, 1, MessageMode::AuxPlain, "now", 0, nowhere);
	EXPECT_NE(agedTime, g_chat.findChannel(CHANNEL_NOWHERE)->m_console->getMessages().back().m_time);
}
