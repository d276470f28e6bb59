#include "engine/Globals.h"
#include "foundation/DeploymentSettings.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_Console.h"
#include "support/EngineTestAccess.h"
#include "support/GameWire.h"
#include "support/LogCapture.h"
#include "world/Map.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Calls = std::vector<std::string>;

// An invitation or exclusion at 1098: the name, then the channel 40.
GameWire::Bytes withName(std::uint8_t opcode, const std::string& name)
{
	GameWire::Bytes bytes = {opcode};
	const GameWire::Bytes text = GameWire::text(name);
	bytes.insert(bytes.end(), text.begin(), text.end());
	bytes.insert(bytes.end(), {40, 0});
	return bytes;
}

class ChatTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		g_clientVersion = 1098;
		g_tickStamp = 5000;
		g_game = Game();
		g_chat = Chat();
		g_chat.resetChannels();
		ASSERT_TRUE(m_wire.isOpen());
		EngineTestAccess::setInGame(g_engine, true);
	}
	void TearDown() override
	{
		EngineTestAccess::setInGame(g_engine, false);
		m_wire.close();
		g_chat = Chat();
		g_clientVersion = m_savedVersion;
	}

	// What the chat sent to the server since the last look.
	Calls takeCalls()
	{
		return m_wire.takeSentText();
	}
	GameWire m_wire;
	static const RingQueue<ConsoleMessage>& messagesOf(std::int32_t id)
	{
		static const RingQueue<ConsoleMessage> none;
		Channel* tab = g_chat.findChannel(id);
		return tab ? tab->m_console->getMessages() : none;
	}
	static std::vector<std::int32_t> tabIds()
	{
		std::vector<std::int32_t> ids;
		for(const Channel& tab : g_chat.getChannels())
			ids.push_back(tab.m_id);
		return ids;
	}
	static void type(const std::string& line)
	{
		g_chat.setInputText(line);
		g_chat.sendInputLine();
	}

	std::uint32_t m_savedVersion = 0;
};
}

TEST_F(ChatTest, TheFixedTabsByVersionAndTheirNames)
{
	for(std::uint32_t version : {772u, 869u, 870u, 1250u})
	{
		g_clientVersion = version;
		// A new session starts on the first tab, whichever the last one ended on.
		g_chat.selectChannelById(CHANNEL_SERVER_LOG);
		g_chat.resetChannels();
		ASSERT_EQ(tabIds(), (std::vector<std::int32_t>{CHANNEL_DEFAULT, CHANNEL_SERVER_LOG})) << version;
		EXPECT_EQ(g_chat.getCurrentChannel()->m_id, CHANNEL_DEFAULT) << version;
		EXPECT_EQ(g_chat.getChannels()[0].m_name, version < 870 ? "Default" : "Local Chat") << version;
		EXPECT_EQ(g_chat.getChannels()[1].m_name, "Server Log");
		EXPECT_FALSE(g_chat.getChannels()[0].m_closable);
	}
	// The fixed tabs cannot be closed through the session's shortcut.
	g_game.closeCurrentChannel();
	EXPECT_EQ(g_chat.getChannels().size(), 2u);
}

TEST_F(ChatTest, TextsLandByModeAndChannelWithTheirColours)
{
	struct Case
	{
		std::int32_t channel;
		MessageMode mode;
		std::int32_t shownIn; // 0: nowhere
		std::uint8_t red, green, blue;
	};
	const Case cases[] = {
		{CHANNEL_DEFAULT, MessageMode::Say, CHANNEL_DEFAULT, 240, 240, 0},
		{CHANNEL_DEFAULT, MessageMode::PrivateFrom, CHANNEL_DEFAULT, 96, 250, 250},
		{CHANNEL_SERVER_LOG, MessageMode::Broadcast, CHANNEL_SERVER_LOG, 250, 96, 96},
		{CHANNEL_SERVER_LOG, MessageMode::Info, CHANNEL_SERVER_LOG, 0, 240, 0},
		{CHANNEL_SERVER_LOG, MessageMode::OrangeSpeech3, CHANNEL_SERVER_LOG, 255, 100, 0},
		{CHANNEL_SERVER_LOG, MessageMode::StatusValue, CHANNEL_SERVER_LOG, 255, 255, 255},
		{CHANNEL_DEFAULT, MessageMode::Failure, 0, 0, 0, 0},
		{CHANNEL_DEFAULT, MessageMode::Market, 0, 0, 0, 0},
		{CHANNEL_DEFAULT, MessageMode::None, 0, 0, 0, 0},
		{CHANNEL_DEFAULT, MessageMode(52), 0, 0, 0, 0},
		{CHANNEL_DEFAULT, MessageMode::Invalid, 0, 0, 0, 0},
		{CHANNEL_NOWHERE, MessageMode::AuxAged, 0, 0, 0, 0},
		{4711, MessageMode::Channel, 0, 0, 0, 0},
	};
	for(const Case& test : cases)
	{
		g_chat.resetChannels();
		g_chat.addMessage(test.channel, test.mode, 77, "Bob", 300, "text", 0);
		for(std::int32_t id : {CHANNEL_DEFAULT, CHANNEL_SERVER_LOG})
		{
			const auto& messages = messagesOf(id);
			if(id != test.shownIn)
			{
				EXPECT_TRUE(messages.empty()) << int(test.mode) << " in " << id;
				continue;
			}
			ASSERT_EQ(messages.size(), 1u) << int(test.mode);
			EXPECT_EQ(messages[0].m_text, "text");
			EXPECT_EQ(messages[0].m_speaker, "Bob");
			// The speaker's level never reaches the console.
			EXPECT_EQ(messages[0].m_level, 0);
			EXPECT_EQ(std::vector<int>({messages[0].m_red, messages[0].m_green, messages[0].m_blue}),
				std::vector<int>({test.red, test.green, test.blue}))
				<< int(test.mode);
			EXPECT_TRUE(g_chat.findChannel(id)->m_unread);
			EXPECT_EQ(g_chat.findChannel(id)->m_flashUntil, 6000u);
		}
	}
}

TEST_F(ChatTest, ServerLogTextsAlsoReachTabsThatShowThem)
{
	g_chat.openChannel(8, "Trade", false, true);
	g_chat.openChannel(9, "Quiet", false, true);
	g_chat.openChannel(11, "Shown once", false, true);
	g_chat.toggleServerMessages(8);
	g_chat.toggleServerMessages(11);
	g_chat.toggleServerMessages(11);
	g_chat.addMessage(CHANNEL_SERVER_LOG, MessageMode::Warning, 0, "", 0, "careful", 0);
	EXPECT_EQ(messagesOf(CHANNEL_SERVER_LOG).size(), 1u);
	EXPECT_EQ(messagesOf(8).back().m_text, "careful");
	EXPECT_TRUE(g_chat.findChannel(8)->m_unread);
	for(std::int32_t id : {9, 11, CHANNEL_DEFAULT})
		EXPECT_TRUE(messagesOf(id).empty()) << id;

	// A tab opened anew where a showing one was closed starts without the Server Log.
	g_chat.closeChannel(8);
	g_chat.openChannel(8, "Trade", false, true);
	EXPECT_FALSE(g_chat.showsServerMessages(8));
	g_chat.addMessage(CHANNEL_SERVER_LOG, MessageMode::Warning, 0, "", 0, "again", 0);
	EXPECT_TRUE(messagesOf(8).empty());
	EXPECT_EQ(messagesOf(CHANNEL_SERVER_LOG).size(), 2u);
}

TEST_F(ChatTest, TheFirstNpcTextOpensTheNpcTabAndSelectsIt)
{
	g_chat.openChannel(5, "Trade", false, true);
	g_chat.addMessage(CHANNEL_NPC, MessageMode::NpcFrom, 0, "Tom", 0, "hello", 0);
	EXPECT_EQ(tabIds(), (std::vector<std::int32_t>{CHANNEL_DEFAULT, CHANNEL_SERVER_LOG, 5, CHANNEL_NPC}));
	EXPECT_EQ(g_chat.getCurrentChannel()->m_name, "NPCs");
	EXPECT_EQ(messagesOf(CHANNEL_NPC).size(), 1u);
	// A second text goes into the same tab.
	g_chat.addMessage(CHANNEL_NPC, MessageMode::NpcFrom, 0, "Tom", 0, "again", 0);
	EXPECT_EQ(g_chat.getChannels().size(), 4u);
	EXPECT_EQ(messagesOf(CHANNEL_NPC).size(), 2u);

	// The session's open-NPC action needs its feature.
	g_chat.resetChannels();
	g_game.openNpcChannel();
	EXPECT_EQ(g_chat.findChannel(CHANNEL_NPC), nullptr);
	g_game.enableFeature(FeatureNpcChannel);
	g_game.openNpcChannel();
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, CHANNEL_NPC);
}

TEST_F(ChatTest, WelcomeTextsByChannelAndVersion)
{
	struct Case
	{
		std::uint32_t version;
		std::int32_t id;
		const char* start; // null: no text
		MessageMode mode;
	};
	const Case cases[] = {
		{872, 5, "Here you can advertise", MessageMode::ChannelManagement},
		{872, 6, "Here you can advertise", MessageMode::ChannelManagement},
		{872, 7, "Welcome to the help channel.\n", MessageMode::ChannelManagement},
		{870, 4, "Here you can advertise", MessageMode::ChannelManagement},
		{870, 6, "Welcome to the help channel.\n", MessageMode::ChannelManagement},
		{870, 7, nullptr, MessageMode::None},
		{860, 5, nullptr, MessageMode::None},
		{860, 9, "Welcome to the help channel.\n", MessageMode::ChannelManagement},
		{853, 9, "Welcome to the help channel!", MessageMode::RedChannel},
		{800, 8, "Welcome to the help channel!", MessageMode::RedChannel},
		{789, 7, "Welcome to the help channel!", MessageMode::RedChannel},
		{789, 8, nullptr, MessageMode::None},
	};
	for(const Case& test : cases)
	{
		g_clientVersion = test.version;
		g_chat.resetChannels();
		g_chat.openChannel(test.id, "Channel", false, true);
		const auto& messages = messagesOf(test.id);
		if(!test.start)
		{
			EXPECT_TRUE(messages.empty()) << test.version << " " << test.id;
			continue;
		}
		ASSERT_EQ(messages.size(), 1u) << test.version << " " << test.id;
		EXPECT_EQ(messages[0].m_text.rfind(test.start, 0), 0u) << test.version << " " << test.id;
		const bool red = test.mode == MessageMode::RedChannel;
		EXPECT_EQ(messages[0].m_green, red ? 96 : 255) << test.version << " " << test.id;
		EXPECT_EQ(g_chat.getHelpChannelId() == test.id, test.start[0] == 'W') << test.version;
	}
	// The help text points at the operator's own pages.
	g_clientVersion = 1098;
	g_chat.openChannel(7, "Help", false, true);
	EXPECT_NE(messagesOf(7)[0].m_text.find(getDeploymentSettings().m_homePage + " remember"), std::string::npos);
}

TEST_F(ChatTest, EveryTabIsFoundAndSelectedAtItsPlaceAfterTabsCameAndWent)
{
	for(std::int32_t id = 3; id < 9; ++id)
		g_chat.openChannel(id, "Channel", false, true);
	g_chat.openPrivateChannel("Bob");
	g_chat.openPrivateChannel("Amy");
	g_chat.closeChannel(4);
	g_chat.openChannel(6, "Again", false, true);
	g_chat.closeChannel(65536);
	g_chat.openPrivateChannel("Cid");
	EXPECT_EQ(tabIds(), (std::vector<std::int32_t>{CHANNEL_DEFAULT, CHANNEL_SERVER_LOG, 3, 5, 6, 7, 8, 65537, 65536}));
	for(const Channel& tab : g_chat.getChannels())
	{
		EXPECT_EQ(g_chat.findChannel(tab.m_id), &tab) << tab.m_id;
		g_chat.selectChannelById(tab.m_id);
		EXPECT_EQ(g_chat.getCurrentChannel(), &tab) << tab.m_id;
	}
	EXPECT_EQ(g_chat.findPrivateChannel("Amy")->m_id, 65537);
	EXPECT_EQ(g_chat.findPrivateChannel("Cid")->m_id, 65536);
	EXPECT_EQ(g_chat.findPrivateChannel("Bob"), nullptr);
	EXPECT_EQ(g_chat.findChannel(4), nullptr);
	// After the whole list went, nothing of it is found.
	g_chat.resetChannels();
	EXPECT_EQ(g_chat.findChannel(3), nullptr);
	EXPECT_EQ(g_chat.findPrivateChannel("Amy"), nullptr);
}

// However tabs come and go, those behind a closed one move up one place and a new one opens at the
// end; each is found, selected and walked at its place. The list: server channels 0..39 behind the
// two fixed tabs, then the closes; the tabs stay below the most the chat keeps.
TEST_F(ChatTest, ClosedTabsLetTheTabsBehindMoveUpWhateverTheOrderOfCloses)
{
	struct Case
	{
		const char* name;
		std::vector<std::int32_t> closes;
	};
	std::vector<Case> cases = {{"front to back", {}}, {"back to front", {}}, {"every other, then the rest", {}},
		{"the newest while more open", {}}};
	const std::int32_t channels = 40;
	const std::int32_t rounds = 20;
	ASSERT_LT(std::size_t(2 + channels + rounds + 1), MAX_CHAT_TABS);
	for(std::int32_t id = 0; id < channels; ++id)
	{
		cases[0].closes.push_back(id);
		cases[1].closes.push_back(channels - 1 - id);
		cases[2].closes.push_back(id * 2 % channels + id * 2 / channels);
	}
	for(const Case& test : cases)
	{
		g_chat.resetChannels();
		std::vector<std::int32_t> expected = {CHANNEL_DEFAULT, CHANNEL_SERVER_LOG};
		for(std::int32_t id = 0; id < channels; ++id)
		{
			g_chat.openChannel(id, "Channel " + std::to_string(id), false, true);
			expected.push_back(id);
		}
		std::vector<std::int32_t> closes = test.closes;
		std::int32_t next = channels;
		if(closes.empty())
		{
			// Close the newest tab, open two, and so on: the list grows while tabs keep closing.
			for(std::int32_t round = 0; round < rounds; ++round)
			{
				g_chat.closeChannel(expected.back());
				expected.pop_back();
				for(std::int32_t opened = 0; opened < 2; ++opened, ++next)
				{
					g_chat.openChannel(next, "Channel " + std::to_string(next), false, true);
					expected.push_back(next);
				}
			}
			// A closed id opened again comes last.
			g_chat.openChannel(channels - 1, "Again", false, true);
			expected.push_back(channels - 1);
			for(std::int32_t id = 0; id < channels; id += 3)
				closes.push_back(id);
		}
		for(std::int32_t id : closes)
		{
			g_chat.closeChannel(id);
			expected.erase(std::find(expected.begin(), expected.end(), id));
			ASSERT_EQ(tabIds(), expected) << test.name << ", after closing " << id;
		}
		ASSERT_EQ(g_chat.getChannels().size(), expected.size()) << test.name;
		for(std::size_t place = 0; place < expected.size(); ++place)
		{
			const std::int32_t id = expected[place];
			EXPECT_EQ(g_chat.getChannels()[place].m_id, id) << test.name << " at " << place;
			EXPECT_EQ(g_chat.findChannel(id), &g_chat.getChannels()[place]) << test.name << " " << id;
			g_chat.selectChannelById(id);
			EXPECT_EQ(g_chat.getCurrentChannel()->m_id, id) << test.name;
			g_chat.selectNextChannel();
			EXPECT_EQ(g_chat.getCurrentChannel()->m_id, expected[(place + 1) % expected.size()]) << test.name;
		}
		for(std::int32_t id : closes)
			EXPECT_EQ(g_chat.findChannel(id), nullptr) << test.name << " " << id;
	}
}

// A server opening tab after tab: past the most tabs the chat keeps, the oldest the player may close
// goes as if closed, the server hearing of it, but never the tab shown; it is told once.
TEST_F(ChatTest, PastTheMostTabsTheOldestOtherThanTheShownOneMakesWay)
{
	LogCapture log;
	g_chat.openChannel(100, "Shown", false, true);
	g_chat.selectChannelById(100);
	for(std::int32_t id = 101; g_chat.getChannels().size() < MAX_CHAT_TABS; ++id)
		g_chat.openChannel(id, "Channel", false, true);
	takeCalls();
	EXPECT_TRUE(log.getLines().empty());
	g_chat.openChannel(500, "New", false, true);
	g_chat.openPrivateChannel("Amy");
	EXPECT_EQ(g_chat.getChannels().size(), MAX_CHAT_TABS);
	EXPECT_EQ(g_chat.findChannel(101), nullptr);
	EXPECT_EQ(g_chat.findChannel(102), nullptr);
	EXPECT_NE(g_chat.findChannel(100), nullptr);
	EXPECT_EQ(g_chat.getCurrentChannel()->m_name, "Amy");
	// Now Amy's tab is shown, and the one shown before is the oldest.
	g_chat.openChannel(501, "Newer", false, true);
	EXPECT_EQ(g_chat.findChannel(100), nullptr);
	EXPECT_EQ(g_chat.getCurrentChannel()->m_name, "Amy");
	EXPECT_EQ(tabIds().front(), CHANNEL_DEFAULT);
	EXPECT_EQ(tabIds()[1], CHANNEL_SERVER_LOG);
	EXPECT_EQ(takeCalls(), (Calls{"sent 99 65 00", "sent 99 66 00", "sent 99 64 00"}));
	EXPECT_EQ(log.getLines().size(), 1u);
}

TEST_F(ChatTest, PrivateTabsTakeTheSmallestFreeIdAndAreFoundByExactName)
{
	g_chat.openPrivateChannel("Bob");
	g_chat.openPrivateChannel("Amy");
	EXPECT_EQ(g_chat.findPrivateChannel("Bob")->m_id, 65536);
	EXPECT_EQ(g_chat.findPrivateChannel("Amy")->m_id, 65537);
	EXPECT_EQ(g_chat.getCurrentChannel()->m_name, "Amy");
	EXPECT_EQ(g_chat.findPrivateChannel("bob"), nullptr);
	// Opening an open one selects it without a new tab.
	g_chat.openPrivateChannel("Bob");
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, 65536);
	EXPECT_EQ(g_chat.getChannels().size(), 4u);

	g_chat.closeChannel(65536);
	g_chat.openPrivateChannel("Cid");
	EXPECT_EQ(g_chat.findPrivateChannel("Cid")->m_id, 65536);
	// A server channel of the same name is no private tab.
	g_chat.openChannel(2, "Eve", false, true);
	EXPECT_EQ(g_chat.findPrivateChannel("Eve"), nullptr);
}

// Tabs opened by id may share a private title: the first in tab order is found, and whichever of
// them goes, by its close or by a new title, the other is found by the title still.
TEST_F(ChatTest, PrivateTabsOfOneTitleAreFoundInTabOrderWhicheverGoes)
{
	const struct
	{
		const char* what;
		std::function<void()> change;
		std::int32_t found;
	} cases[] = {
		{"both open", [] {}, 65537},
		{"the first closed", [] { g_chat.closeChannel(65537); }, 65536},
		{"the second closed", [] { g_chat.closeChannel(65536); }, 65537},
		{"the first renamed", [] { g_chat.openChannel(65537, "Amy", true, true); }, 65536},
		{"the second made a server channel's", [] { g_chat.openChannel(65536, "Bob", false, true); }, 65537},
	};
	for(const auto& test : cases)
	{
		SCOPED_TRACE(test.what);
		g_chat.resetChannels();
		// The first tab has the larger id.
		g_chat.openChannel(65537, "Bob", true, true);
		g_chat.openChannel(65536, "Bob", true, true);
		test.change();
		ASSERT_NE(g_chat.findPrivateChannel("Bob"), nullptr);
		EXPECT_EQ(g_chat.findPrivateChannel("Bob")->m_id, test.found);
	}
}

TEST_F(ChatTest, ClosingTabsKeepsTheSelectionSensibleAndTellsTheServerOnlyWhatItKnows)
{
	g_chat.openChannel(3, "A", false, true);
	g_chat.openChannel(4, "B", false, true);
	g_chat.openChannel(5, "C", false, true);
	g_chat.selectChannelById(5);
	g_game.closeCurrentChannel();
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, 4);
	// Closing another tab, in front of the current one or behind it, keeps the selection.
	g_chat.openChannel(5, "C", false, true);
	g_chat.openChannel(6, "D", false, true);
	g_chat.selectChannelById(5);
	g_chat.closeChannel(3);
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, 5);
	g_chat.closeChannel(6);
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, 5);
	EXPECT_EQ(takeCalls(), (Calls{"sent 99 05 00", "sent 99 03 00", "sent 99 06 00"}));

	// Closed by the server: a notice, the tab stays, lines send nothing, closing sends nothing.
	g_chat.onChannelClosed(5);
	ASSERT_NE(g_chat.findChannel(5), nullptr);
	EXPECT_EQ(messagesOf(5).back().m_text,
		"The channel has been closed. You need to re-join the channel if you get invited.");
	type("anyone?");
	g_chat.closeChannel(5);
	// Private and NPC tabs: nothing for a private tab, close-NPC for the NPC tab.
	g_chat.openPrivateChannel("Bob");
	g_chat.closeChannel(65536);
	g_game.enableFeature(FeatureNpcChannel);
	g_game.openNpcChannel();
	g_game.closeCurrentChannel();
	EXPECT_EQ(takeCalls(), Calls{"sent 9e"});

	g_chat.setOwnChannelId(12);
	g_chat.openChannel(12, "Mine", false, true);
	g_chat.closeChannel(12);
	EXPECT_EQ(g_chat.getOwnChannelId(), -1);
	// Absent ids change nothing.
	g_chat.onChannelClosed(999);
	g_chat.closeChannel(999);
	EXPECT_EQ(g_chat.getChannels().size(), 3u);
}

TEST_F(ChatTest, NextAndPreviousWrapAround)
{
	g_chat.openChannel(3, "A", false, true);
	g_chat.selectPreviousChannel();
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, 3);
	g_chat.selectNextChannel();
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, CHANNEL_DEFAULT);
	g_game.selectNextChannel();
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, CHANNEL_SERVER_LOG);
	g_game.selectDefaultChannel();
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, CHANNEL_DEFAULT);

	Chat empty;
	empty.selectNextChannel();
	empty.selectPreviousChannel();
	EXPECT_EQ(empty.getCurrentChannel(), nullptr);
	empty.sendInputLine();
}

TEST_F(ChatTest, TypedLinesByTabVolumeAndPrefix)
{
	g_chat.openChannel(5, "Trade", false, true);
	g_chat.openPrivateChannel("Amy");
	g_chat.openPrivateChannel("Bob");
	g_chat.setOwnChannelId(40);
	struct Case
	{
		std::int32_t tab;
		std::uint8_t volume;
		const char* line;
		Calls sent;
		const char* inputAfter;
	};
	const Case cases[] = {
		{CHANNEL_DEFAULT, 1, "hello", {GameWire::talk(MessageMode::Yell, 65520, "", "hello")}, ""},
		{CHANNEL_DEFAULT, 2, "hello", {GameWire::talk(MessageMode::Whisper, 65520, "", "hello")}, ""},
		{CHANNEL_DEFAULT, 0, "hello", {GameWire::talk(MessageMode::Say, 65520, "", "hello")}, ""},
		{5, 0, "hello", {GameWire::talk(MessageMode::Channel, 5, "", "hello")}, ""},
		{5, 0, "#c hello", {GameWire::talk(MessageMode::RedChannel, 5, "", "hello")}, ""},
		{CHANNEL_DEFAULT, 0, "#c hello", {}, ""},
		{CHANNEL_DEFAULT, 0, "#s", {GameWire::talk(MessageMode::Say, 65520, "", "#s")}, ""},
		{CHANNEL_DEFAULT, 0, "#syes", {}, ""},
		{CHANNEL_DEFAULT, 0, "#s x", {GameWire::talk(MessageMode::Say, 65520, "", "x")}, ""},
		{5, 0, "#y loud", {GameWire::talk(MessageMode::Yell, 5, "", "loud")}, ""},
		{5, 0, "#w soft", {GameWire::talk(MessageMode::Whisper, 5, "", "soft")}, ""},
		{CHANNEL_DEFAULT, 0, "#b all", {GameWire::talk(MessageMode::Broadcast, 65520, "", "all")}, ""},
		{CHANNEL_DEFAULT, 0, "#q odd one", {GameWire::talk(MessageMode::Say, 65520, "", "odd one")}, ""},
		{CHANNEL_DEFAULT, 0, "#i Zed", {GameWire::describe(withName(0xAB, "Zed"))}, ""},
		{CHANNEL_DEFAULT, 0, "#x Zed", {GameWire::describe(withName(0xAC, "Zed"))}, ""},
		{CHANNEL_DEFAULT, 0, "*Bob* hi", {GameWire::talk(MessageMode::PrivateTo, 0, "Bob", " hi")}, ""},
		{CHANNEL_DEFAULT, 0, "@Bob@ hi", {GameWire::talk(MessageMode::RedPrivateTo, 0, "Bob", " hi")}, ""},
		{CHANNEL_DEFAULT, 0, "*Bob hi", {GameWire::talk(MessageMode::Say, 65520, "", "*Bob hi")}, ""},
		{65537, 0, "hi", {GameWire::talk(MessageMode::PrivateTo, 0, "Bob", "hi")}, ""},
		{65536, 0, "*Bob* hi", {GameWire::talk(MessageMode::PrivateTo, 0, "Bob", " hi")}, "*Bob* "},
		{65536, 0, "@Bob@ hi", {GameWire::talk(MessageMode::RedPrivateTo, 0, "Bob", " hi")}, ""},
		{65537, 0, "*Bob* hi", {GameWire::talk(MessageMode::PrivateTo, 0, "Bob", " hi")}, ""},
	};
	for(const Case& test : cases)
	{
		g_chat.selectChannelById(test.tab);
		g_chat.setVolume(test.volume);
		type(test.line);
		EXPECT_EQ(takeCalls(), test.sent) << test.line << " in " << test.tab;
		EXPECT_EQ(g_chat.getInputText(), test.inputAfter) << test.line << " in " << test.tab;
		EXPECT_EQ(g_chat.getVolume(), 0);
		EXPECT_EQ(g_chat.getHistory().back(), test.line);
	}
	// A channel line where there is no channel is refused on the screen, where it stays as the last.
	EXPECT_EQ(g_map.getScreenText(0).getLastText(), "This is not a chat channel.");
	// Own private lines are copied locally: into the tab of the receiver, or Local Chat.
	EXPECT_EQ(messagesOf(CHANNEL_DEFAULT).size(), 2u);
	EXPECT_EQ(messagesOf(CHANNEL_DEFAULT)[0].m_text, " hi");
	EXPECT_EQ(messagesOf(65537).size(), 4u);
	EXPECT_EQ(messagesOf(65536).size(), 0u);
	g_chat.closeChannel(65537);
	g_chat.selectChannelById(65536);
	type("@Bob@ gone");
	EXPECT_EQ(messagesOf(CHANNEL_DEFAULT).back().m_text, " gone");

	// Without an own channel, invite and exclude lines send nothing.
	g_chat.setOwnChannelId(-1);
	type("#i Zed");
	EXPECT_EQ(takeCalls(), Calls{GameWire::talk(MessageMode::RedPrivateTo, 0, "Bob", " gone")});

	// NPC lines go to channel 0 and show in the NPC tab.
	g_chat.addMessage(CHANNEL_NPC, MessageMode::NpcFrom, 0, "Tom", 0, "hi", 0);
	type("x");
	EXPECT_EQ(takeCalls(), Calls{GameWire::talk(MessageMode::NpcTo, 0, "", "x")});
	EXPECT_EQ(messagesOf(CHANNEL_NPC).back().m_text, "x");

	// An empty line changes nothing.
	g_chat.setVolume(1);
	type("");
	EXPECT_EQ(g_chat.getVolume(), 1);
	EXPECT_TRUE(takeCalls().empty());
}

TEST_F(ChatTest, HistoryKeepsFiveHundredLinesWithoutRepeatsAndBrowsesWithinThem)
{
	g_chat.browseInputHistory(-1);
	EXPECT_EQ(g_chat.getInputText(), "");
	for(const char* line : {"A", "B", "B", "C"})
		type(line);
	EXPECT_EQ(g_chat.getHistory(), (std::deque<std::string>{"A", "B", "C"}));
	g_chat.browseInputHistory(1);
	EXPECT_EQ(g_chat.getInputText(), "");
	std::string shown;
	for(std::int32_t step : {-1, -1, -1, -1, 1, 1, 1})
	{
		g_chat.browseInputHistory(step);
		shown += g_chat.getInputText();
	}
	EXPECT_EQ(shown, "CBAABCC");

	for(int i = 0; i < 501; ++i)
		type("line " + std::to_string(i));
	EXPECT_EQ(g_chat.getHistory().size(), 500u);
	EXPECT_EQ(g_chat.getHistory().front(), "line 1");
	g_chat.resetChannels();
	EXPECT_TRUE(g_chat.getHistory().empty());
}

TEST_F(ChatTest, LinesPutBackIntoTheInputLineKeepTheLettersTypingEnters)
{
	g_chat.openPrivateChannel("Amy");
	g_chat.selectChannelById(65536);
	// In another player's tab the line keeps addressing the player it named. Typed text comes in
	// UTF-8, as SDL hands it on.
	g_chat.onTextInput("*J\xC3\xB6rg* hi");
	g_chat.sendInputLine();
	EXPECT_EQ(g_chat.getInputText(), "*J\xF6rg* ");
	g_chat.onTextInput("there");
	g_chat.sendInputLine();
	EXPECT_EQ(takeCalls(), (Calls{GameWire::talk(MessageMode::PrivateTo, 0, "J\xF6rg", " hi"),
							   GameWire::talk(MessageMode::PrivateTo, 0, "J\xF6rg", " there")}));

	// A line recalled from the history goes out as it was typed, and so does a hotkey's text.
	g_chat.selectChannelById(CHANNEL_DEFAULT);
	g_chat.setInputText("");
	g_chat.onTextInput("gr\xC3\xBC\xC3\x9F" "e");
	g_chat.sendInputLine();
	g_chat.browseInputHistory(-1);
	EXPECT_EQ(g_chat.getInputText(), "gr\xFC\xDF" "e");
	g_chat.sendInputLine();
	g_chat.setInputText("Tsch\xFC\xDF");
	g_chat.sendInputLine();
	EXPECT_EQ(takeCalls(), (Calls{GameWire::talk(MessageMode::Say, 65520, "", "gr\xFC\xDF" "e"),
							   GameWire::talk(MessageMode::Say, 65520, "", "gr\xFC\xDF" "e"),
							   GameWire::talk(MessageMode::Say, 65520, "", "Tsch\xFC\xDF")}));
}

TEST_F(ChatTest, TypedTextReachesTheLineUnlessTheWasdModeHoldsItBack)
{
	g_chat.onTextInput("ab");
	EXPECT_EQ(g_chat.getInputText(), "ab");
	g_chat.setWasdMode(true);
	g_chat.onTextInput("w");
	EXPECT_EQ(g_chat.getInputText(), "ab");
	SDL_KeyboardEvent backspace{};
	backspace.keysym.sym = SDLK_BACKSPACE;
	g_chat.onKeyDown(backspace);
	EXPECT_EQ(g_chat.getInputText(), "a");
	// The line takes at most 255 characters.
	g_chat.setInputText(std::string(300, 'x'));
	EXPECT_EQ(g_chat.getInputText().size(), 255u);
}
