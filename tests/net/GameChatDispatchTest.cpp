#include "NetFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "game/IgnoreList.h"
#include "gui/GUI_Console.h"
#include "net/ProtocolGame.h"
#include "support/Patience.h"
#include "support/ProtocolGameTestAccess.h"
#include "ui/dialogs/ChannelDialog.h"
#include "world/Map.h"

#include <SDL.h>
#include <gtest/gtest.h>

// The server's speech, channel and text messages through the game protocol's dispatch into the
// chat's tabs, the map's texts and the channel dialog.

namespace
{
using Bytes = std::vector<std::uint8_t>;

const std::uint32_t VERSION = 1098;
const Position SQUARE(100, 200, 7);

class GameChatDispatch : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		g_clientVersion = VERSION;
		g_game = Game();
		g_game.setupFeatures(VERSION, VERSION);
		g_chat = Chat();
		g_chat.resetChannels();
	}
	void TearDown() override
	{
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		g_chat = Chat();
		g_game = Game();
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}

	// One packet of messages through the protocol's dispatch.
	void parse(const Bytes& bytes)
	{
		NetworkMessage message;
		std::copy(bytes.begin(), bytes.end(), message.getBuffer());
		message.setLength(std::uint32_t(bytes.size()));
		while(!message.eof())
			m_protocol.parseMessage(message);
	}

	static std::uint8_t wire(MessageMode mode) { return ProtocolGame::toWireMessageMode(mode); }

	// Talk at 1098: statement id, speaker, level, mode, the mode's field, text.
	static Bytes talk(const std::string& speaker, MessageMode mode, const Bytes& field, const std::string& text)
	{
		Bytes bytes = {0xAA};
		appendU32(bytes, 7);
		addString(bytes, speaker);
		appendU16(bytes, 30);
		bytes.push_back(wire(mode));
		bytes.insert(bytes.end(), field.begin(), field.end());
		addString(bytes, text);
		return bytes;
	}
	static Bytes position(const Position& position)
	{
		Bytes bytes;
		appendU16(bytes, position.x);
		appendU16(bytes, position.y);
		bytes.push_back(position.z);
		return bytes;
	}
	static Bytes channel(std::uint16_t id)
	{
		Bytes bytes;
		appendU16(bytes, id);
		return bytes;
	}

	// An open-channel message at 1098, without participants or invited players.
	static Bytes openChannel(std::uint16_t id, const std::string& name)
	{
		Bytes bytes = {0xAC};
		appendU16(bytes, id);
		addString(bytes, name);
		appendU16(bytes, 0);
		appendU16(bytes, 0);
		return bytes;
	}
	static Bytes openPrivateChannel(const std::string& name)
	{
		Bytes bytes = {0xAD};
		addString(bytes, name);
		return bytes;
	}
	static std::vector<std::int32_t> tabIds()
	{
		std::vector<std::int32_t> ids;
		for(const Channel& tab : g_chat.getChannels())
			ids.push_back(tab.m_id);
		return ids;
	}

	// The texts of a tab, each as "speaker: text" or the text alone.
	static std::vector<std::string> textsOf(std::int32_t id)
	{
		std::vector<std::string> texts;
		if(Channel* tab = g_chat.findChannel(id))
			for(const ConsoleMessage& line : tab->m_console->getMessages())
				texts.push_back(line.m_speaker.empty() ? line.m_text : line.m_speaker + ": " + line.m_text);
		return texts;
	}

	ProtocolGame m_protocol;
	std::uint32_t m_savedVersion = 0;
};
}

TEST_F(GameChatDispatch, SpeechReachesTheTabsAndTheMapByMode)
{
	const std::size_t bubbles = g_map.getStaticTexts().size();
	Bytes packet = talk("Bob", MessageMode::Say, position(SQUARE), "hello");
	const Bytes npc = talk("Sam", MessageMode::NpcFrom, position(SQUARE), "buy {sword}?");
	const Bytes broadcast = talk("Gm", MessageMode::Broadcast, {}, "restart soon");
	packet.insert(packet.end(), npc.begin(), npc.end());
	packet.insert(packet.end(), broadcast.begin(), broadcast.end());
	parse(packet);
	EXPECT_EQ(textsOf(CHANNEL_DEFAULT), std::vector<std::string>{"Bob: hello"});
	EXPECT_EQ(textsOf(CHANNEL_NPC), std::vector<std::string>{"Sam: buy \x0E\x20\xA0\xFFsword\x0F?"});
	EXPECT_EQ(textsOf(CHANNEL_SERVER_LOG).back(), "Gm: restart soon");
	// The speech and the NPC's line are bubbles over the square; the broadcast is not.
	EXPECT_EQ(g_map.getStaticTexts().size(), bubbles + 2);

	// An ignored speaker is held back unless white-listed; yells go with the option.
	const std::size_t before = textsOf(CHANNEL_DEFAULT).size();
	toggleIgnore("Eve");
	parse(talk("Eve", MessageMode::Say, position(SQUARE), "psst"));
	EXPECT_EQ(textsOf(CHANNEL_DEFAULT).size(), before);
	EXPECT_NE(g_chat.getIgnoreFlashUntil(), 0u);
	toggleIgnore("Eve");
	g_engine.setIgnoreYelling(true);
	parse(talk("Ann", MessageMode::Yell, position(SQUARE), "HEY"));
	EXPECT_EQ(textsOf(CHANNEL_DEFAULT).size(), before);
	g_engine.setIgnoreYelling(false);
	parse(talk("Ann", MessageMode::Yell, position(SQUARE), "HEY"));
	EXPECT_EQ(textsOf(CHANNEL_DEFAULT).back(), "Ann: HEY");

	// A mode that speech cannot carry is read and dropped; the next message still parses.
	Bytes invalid = talk("Bob", MessageMode::Failure, {}, "never");
	const Bytes after = talk("Bob", MessageMode::Say, position(SQUARE), "after");
	invalid.insert(invalid.end(), after.begin(), after.end());
	parse(invalid);
	EXPECT_EQ(textsOf(CHANNEL_DEFAULT).back(), "Bob: after");
}

TEST_F(GameChatDispatch, ChannelsOpenWithTheirParticipantsAndCloseByTheServer)
{
	Bytes open = {0xAC};
	appendU16(open, 9);
	addString(open, "Trade");
	appendU16(open, 2);
	addString(open, "A");
	addString(open, "B");
	appendU16(open, 1);
	addString(open, "Invited");
	parse(open);
	ASSERT_NE(g_chat.getCurrentChannel(), nullptr);
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, 9);
	EXPECT_EQ(textsOf(9).back(), "Channel participants: A, B.");

	Bytes event = {0xF3};
	appendU16(event, 9);
	addString(event, "C");
	event.push_back(0);
	event.push_back(0xF3);
	appendU16(event, 9);
	addString(event, "A");
	event.push_back(1);
	event.push_back(0xF3);
	appendU16(event, 9);
	addString(event, "B");
	event.push_back(2);
	parse(event);
	const std::vector<std::string> texts = textsOf(9);
	ASSERT_GE(texts.size(), 2u);
	EXPECT_EQ(texts[texts.size() - 2], "C has entered the channel.");
	EXPECT_EQ(texts.back(), "A has left the channel.");

	Bytes own = {0xB2};
	appendU16(own, 12);
	addString(own, "Bob's Channel");
	appendU16(own, 0);
	appendU16(own, 0);
	parse(own);
	EXPECT_EQ(g_chat.getOwnChannelId(), 12);
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, 12);
	EXPECT_TRUE(textsOf(12).empty());

	Bytes privateChannel = {0xAD};
	addString(privateChannel, "Ann");
	parse(privateChannel);
	ASSERT_NE(g_chat.findPrivateChannel("Ann"), nullptr);
	parse(talk("Ann", MessageMode::PrivateFrom, {}, "hi"));
	EXPECT_EQ(textsOf(g_chat.findPrivateChannel("Ann")->m_id).back(), "Ann: hi");

	Bytes close = {0xB3};
	appendU16(close, 9);
	parse(close);
	EXPECT_TRUE(g_chat.findChannel(9)->m_closedByServer);
}

// A channel the server opens again, after the player joined it twice or after the server had
// closed it, is the tab the player already reads.
TEST_F(GameChatDispatch, AReopenedChannelKeepsItsPlaceAndItsText)
{
	parse(openChannel(9, "Trade"));
	parse(openChannel(10, "Quiet"));
	parse(talk("Bob", MessageMode::Channel, channel(9), "selling"));
	Bytes close = {0xB3};
	appendU16(close, 9);
	parse(close);
	g_chat.toggleServerMessages(9);

	parse(openChannel(9, "Trade Again"));
	EXPECT_EQ(tabIds(), (std::vector<std::int32_t>{CHANNEL_DEFAULT, CHANNEL_SERVER_LOG, 9, 10}));
	const Channel& tab = *g_chat.findChannel(9);
	EXPECT_EQ(g_chat.getCurrentChannel(), &tab);
	EXPECT_EQ(tab.m_name, "Trade Again");
	EXPECT_EQ(textsOf(9), (std::vector<std::string>{"Bob: selling",
							  "The channel has been closed. You need to re-join the channel if you get invited."}));
	// Open again: the player's lines reach it and closing it leaves the channel; the player's choice
	// to show the Server Log in it stays.
	EXPECT_FALSE(tab.m_closedByServer);
	EXPECT_TRUE(g_chat.showsServerMessages(9));
	parse(talk("Bob", MessageMode::Channel, channel(9), "still selling"));
	EXPECT_EQ(textsOf(9).back(), "Bob: still selling");
}

// Each private tab takes the smallest id no tab has, also after tabs in the middle of the range
// closed, or the oldest made way for newer ones once the chat holds all the tabs it keeps.
TEST_F(GameChatDispatch, PrivateTabsTakeTheSmallestFreeId)
{
	const std::int32_t tabs = std::int32_t(MAX_CHAT_TABS) - 2;
	for(std::int32_t number = 0; number < tabs; ++number)
		parse(openPrivateChannel("P" + std::to_string(number)));
	ASSERT_EQ(g_chat.getChannels().size(), MAX_CHAT_TABS);
	const std::int32_t last = FIRST_PRIVATE_CHANNEL + tabs - 1;
	EXPECT_EQ(g_chat.findPrivateChannel("P" + std::to_string(tabs - 1))->m_id, last);
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, last);

	for(std::int32_t id : {last, FIRST_PRIVATE_CHANNEL + 20, FIRST_PRIVATE_CHANNEL + 5})
		g_chat.closeChannel(id);
	// Then all tabs are taken: P0 and P1, the oldest, make way.
	const std::pair<const char*, std::int32_t> opens[] = {{"Late", FIRST_PRIVATE_CHANNEL + 5},
		{"Later", FIRST_PRIVATE_CHANNEL + 20}, {"Latest", last}, {"Too late", last + 1}, {"Then", FIRST_PRIVATE_CHANNEL}};
	for(const auto& [name, id] : opens)
	{
		parse(openPrivateChannel(name));
		const Channel* tab = g_chat.findPrivateChannel(name);
		EXPECT_EQ(tab ? tab->m_id : 0, id) << name;
		EXPECT_EQ(g_chat.getCurrentChannel(), tab) << name;
	}
	EXPECT_EQ(g_chat.findPrivateChannel("P0"), nullptr);
	EXPECT_EQ(g_chat.findPrivateChannel("P1"), nullptr);
	// A name that has a tab selects it.
	parse(openPrivateChannel("P2"));
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, FIRST_PRIVATE_CHANNEL + 2);
	EXPECT_EQ(g_chat.getChannels().size(), MAX_CHAT_TABS);
}

TEST_F(GameChatDispatch, TextMessagesFloatTheirNumbersAndGoToTheSession)
{
	Bytes status = {0xB4, wire(MessageMode::StatusValue)};
	const Bytes square = position(SQUARE);
	status.insert(status.end(), square.begin(), square.end());
	appendU32(status, 25);
	status.push_back(180);
	addString(status, "You lose 25 hitpoints.");
	Bytes channelText = {0xB4, wire(MessageMode::ChannelText)};
	appendU16(channelText, 9);
	addString(channelText, "Welcome to the channel.");
	status.insert(status.end(), channelText.begin(), channelText.end());
	g_chat.openChannel(9, "Trade", false, true);
	parse(status);
	EXPECT_EQ(textsOf(CHANNEL_SERVER_LOG).back(), "You lose 25 hitpoints.");
	EXPECT_EQ(textsOf(9).back(), "Welcome to the channel.");

	// A mode without meaning at the version reads nothing more; what follows is the next message.
	Bytes unknown = {0xB4, 0xFE, 0xB4, wire(MessageMode::Warning)};
	addString(unknown, "Server restart.");
	parse(unknown);
	EXPECT_EQ(g_map.getScreenText(2).getLastText(), "Server restart.");
}

TEST_F(GameChatDispatch, AChannelListAnswersTheRequestThenAPingAndOtherwiseNothing)
{
	Bytes list = {0xAB, 1};
	appendU16(list, 4);
	addString(list, "Trade");

	m_protocol.sendRequestChannels();
	parse(list);
	EXPECT_EQ(g_channelDialogRows.at(0), 4);
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	g_channelDialogRows.clear();

	// Without a request or a ping outstanding the list is read and dropped.
	g_pingMs = 9999;
	parse(list);
	EXPECT_TRUE(g_channelDialogRows.empty());
	EXPECT_EQ(g_pingMs, 9999u);

	// Servers without their own ping answer it with the list.
	g_game.disableFeature(FeaturePing);
	m_protocol.sendPing();
	parse(list);
	EXPECT_TRUE(g_channelDialogRows.empty());
	EXPECT_LT(g_pingMs, 9999u);
}

// The latency shown is the time the answer took: through the server's ping answer, and, for servers
// without one, through the channel list, which counts eight tenths of it. An answer later than the
// 65.5 s that 16 bits of milliseconds hold shows the whole time too.
TEST_F(GameChatDispatch, APingAnswerShowsTheTimeItTookHoweverLate)
{
	const Bytes channelList = {0xAB, 0};
	const struct
	{
		const char* what;
		bool ownPing;
		Bytes answer;
		TickStamp took;
		std::uint32_t shown;
	} cases[] = {
		{"the channel list", false, channelList, 100, 80},
		{"the ping answer, late", true, {0x1E}, 70400, 70400},
		{"the channel list, late", false, channelList, 70400, 56320},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		if(c.ownPing)
			g_game.enableFeature(FeaturePing);
		else
			g_game.disableFeature(FeaturePing);
		m_protocol.sendPing();
		ProtocolGameTestAccess::setPingSentAt(m_protocol, SDL_GetTicks64() - c.took);
		parse(c.answer);
		EXPECT_GE(g_pingMs, c.shown);
		EXPECT_LT(g_pingMs, c.shown + PATIENCE_MS);
	}
}
