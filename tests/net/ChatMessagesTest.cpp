/*
 * Checks how the chat messages of a server are decoded, by writing each body by hand and handing
 * it to the reader function under test. SetUp selects version 1098, and a test may switch to
 * another before it builds a body, because version and features decide which fields the reader
 * expects. A body then goes from fresh() through the add calls to readable(), which turns the same
 * message from writing to reading. The fixture changes the globals g_clientVersion and g_game,
 * which the readers depend on, so both are dealt with again in TearDown.
 */
#include "engine/Globals.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "net/ChatMessages.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// A server message body built field by field, then read from its start.
class ChatMessages : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		useVersion(1098);
	}
	void TearDown() override
	{
		// The version returns to its saved value, while the game is replaced by a new one and does
		// not get its earlier state back.
		g_clientVersion = m_savedVersion;
		g_game = Game();
	}
	// Starts from a new Game so that nothing set up for an earlier version carries over. Call it
	// before wire(), hasFeature() or a reader, whose results depend on it.
	static void useVersion(std::uint32_t version)
	{
		g_clientVersion = version;
		g_game = Game();
		g_game.setupFeatures(version, version);
	}
	// Destroys the previous message, so a reference from an earlier call must not be used after
	// this one.
	NetworkMessage& fresh()
	{
		m_message = std::make_unique<NetworkMessage>();
		return *m_message;
	}
	// The write offset marks the end of the body, so it has to become the length before it is set
	// back to 0. Call this once per body, after the last add: a second call after reading would
	// cut the length to the bytes already read.
	NetworkMessage& readable()
	{
		m_message->setLength(m_message->getOffset());
		m_message->setOffset(0);
		return *m_message;
	}
	static std::uint8_t wire(MessageMode mode) { return ProtocolGame::toWireMessageMode(mode); }

	std::unique_ptr<NetworkMessage> m_message;
	std::uint32_t m_savedVersion = 0;
};
}

TEST_F(ChatMessages, TalkReadsTheFieldsOfItsModeAndVersion)
{
	// At 1098: statement id, name, level, mode, then the mode's field.
	NetworkMessage& say = fresh();
	say.addU32(77);
	say.addString("Bob");
	say.addU16(120);
	say.addU8(wire(MessageMode::Say));
	say.addPosition(Position(100, 200, 7));
	say.addString("hello");
	TalkMessage talk;
	ASSERT_TRUE(readTalk(readable(), talk));
	EXPECT_EQ(talk.m_statementId, 77u);
	EXPECT_EQ(talk.m_speaker, "Bob");
	EXPECT_EQ(talk.m_level, 120);
	EXPECT_EQ(talk.m_mode, MessageMode::Say);
	EXPECT_EQ(talk.m_position, Position(100, 200, 7));
	EXPECT_EQ(talk.m_text, "hello");
	EXPECT_TRUE(m_message->eof());

	NetworkMessage& channel = fresh();
	channel.addU32(0);
	channel.addString("Amy");
	channel.addU16(5);
	channel.addU8(wire(MessageMode::Channel));
	channel.addU16(9);
	channel.addString("in channel");
	ASSERT_TRUE(readTalk(readable(), talk));
	EXPECT_EQ(talk.m_value, 9u);
	// The same talk object held (100, 200, 7) from the message before, so this passes only if
	// readTalk clears the fields that a mode does not carry.
	EXPECT_EQ(talk.m_position, Position(0, 0, 0));
	EXPECT_EQ(talk.m_text, "in channel");

	// At 1250 a non-zero statement id is followed by one unused byte; a zero id is not.
	useVersion(1250);
	for(std::uint32_t id : {0u, 3u})
	{
		NetworkMessage& message = fresh();
		message.addU32(id);
		message.addString("Bob");
		// If this byte were not skipped, the level would take 0xEE as its first byte and the mode
		// would be read one byte too early.
		if(id != 0)
			message.addU8(0xEE);
		message.addU16(1);
		message.addU8(wire(MessageMode::Broadcast));
		message.addString("news");
		ASSERT_TRUE(readTalk(readable(), talk)) << id;
		EXPECT_EQ(talk.m_text, "news") << id;
		EXPECT_EQ(talk.m_mode, MessageMode::Broadcast);
	}

	// Without statement ids and levels only the name precedes the mode; a mode byte without
	// meaning still has its text read.
	useVersion(740);
	// The body below leaves both fields out, so the test stops here if version 740 has either
	// feature.
	ASSERT_FALSE(hasFeature(FeatureStatementId));
	ASSERT_FALSE(hasFeature(FeatureSpeakerLevel));
	NetworkMessage& old = fresh();
	old.addString("Bob");
	old.addU8(wire(MessageMode::Whisper));
	old.addPosition(Position(1, 2, 3));
	old.addString("psst");
	ASSERT_TRUE(readTalk(readable(), talk));
	// The last message at 1250 carried id 3 and level 1; the zeros show that absent fields are
	// reset.
	EXPECT_EQ(talk.m_statementId, 0u);
	EXPECT_EQ(talk.m_level, 0);
	EXPECT_EQ(talk.m_text, "psst");

	// Searches for the lowest byte that stands for no mode at 740. The search ends only because
	// the version leaves at least one byte unassigned.
	std::uint8_t meaningless = 0;
	while(ProtocolGame::fromWireMessageMode(meaningless) != MessageMode::Invalid)
		++meaningless;
	NetworkMessage& invalid = fresh();
	invalid.addString("Bob");
	invalid.addU8(meaningless);
	invalid.addString("lost");
	EXPECT_FALSE(readTalk(readable(), talk));
	EXPECT_TRUE(m_message->eof());
}

// Talk in a channel mode carries the u16 channel id behind the mode byte, at every version where
// the mode has a byte.
TEST_F(ChatMessages, TalkInAChannelModeCarriesTheChannelId)
{
	for(std::uint32_t version : {710u, 760u, 830u, 850u, 870u, 960u, 1040u, 1098u, 1250u})
		for(MessageMode mode : {MessageMode::ChannelManagement, MessageMode::Channel, MessageMode::ChannelHighlight,
				MessageMode::RedChannel})
		{
			SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " at " << version);
			useVersion(version);
			if(wire(mode) == INVALID_WIRE_MESSAGE_MODE)
				continue;
			NetworkMessage& message = fresh();
			// A zero id keeps this body valid at 1250 too, where a non-zero one would need the
			// extra byte behind it.
			if(hasFeature(FeatureStatementId))
				message.addU32(0);
			message.addString("Amy");
			if(hasFeature(FeatureSpeakerLevel))
				message.addU16(5);
			message.addU8(wire(mode));
			message.addU16(0x1234);
			message.addString("in channel");
			TalkMessage talk;
			ASSERT_TRUE(readTalk(readable(), talk));
			EXPECT_EQ(talk.m_mode, mode);
			EXPECT_EQ(talk.m_value, 0x1234u);
			EXPECT_EQ(talk.m_text, "in channel");
			EXPECT_TRUE(m_message->eof());
		}
}

// The age is a u32 between the mode byte and the text. At 710 it is absent, and m_value has to
// stay 0.
TEST_F(ChatMessages, AnAgedTalkCarriesItsAgeFromVersion713)
{
	for(std::uint32_t version : {710u, 713u, 1098u})
	{
		useVersion(version);
		const std::uint8_t mode = wire(MessageMode::AuxAged);
		if(mode == INVALID_WIRE_MESSAGE_MODE)
			continue;
		NetworkMessage& message = fresh();
		if(hasFeature(FeatureStatementId))
			message.addU32(0);
		message.addString("");
		if(hasFeature(FeatureSpeakerLevel))
			message.addU16(0);
		message.addU8(mode);
		if(version >= 713)
			message.addU32(600);
		message.addString("old news");
		TalkMessage talk;
		ASSERT_TRUE(readTalk(readable(), talk)) << version;
		EXPECT_EQ(talk.m_value, version >= 713 ? 600u : 0u) << version;
		EXPECT_EQ(talk.m_text, "old news") << version;
	}
}

TEST_F(ChatMessages, TextMessagesReadTheirChannelOrFloatingNumbers)
{
	struct Case
	{
		MessageMode mode;
		std::vector<std::uint32_t> values; // empty: no position and values
		std::vector<std::string> numbers;
	};
	// In a pair a zero is dropped, so {0, 25} gives just "25", but a single value of zero is still
	// shown as "0". Values are shown as signed: 0xFFFFFFFF becomes "-1".
	const Case cases[] = {
		{MessageMode::StatusPair, {0, 25}, {"25"}},
		{MessageMode::OthersPair, {7, 0xFFFFFFFF}, {"7", "-1"}},
		{MessageMode::StatusValue, {0}, {"0"}},
		{MessageMode::Info, {}, {}},
	};
	for(const Case& test : cases)
	{
		NetworkMessage& message = fresh();
		message.addU8(wire(test.mode));
		if(!test.values.empty())
			message.addPosition(Position(10, 20, 7));
		for(std::size_t i = 0; i < test.values.size(); ++i)
		{
			message.addU32(test.values[i]);
			// Each value is followed by its own colour, 180 for the first and 181 for the second.
			message.addU8(std::uint8_t(180 + i));
		}
		message.addString("text");
		TextMessage text;
		ASSERT_TRUE(readTextMessage(readable(), text)) << int(test.mode);
		EXPECT_EQ(text.m_text, "text") << int(test.mode);
		std::vector<std::string> numbers;
		for(const AnimatedNumber& number : text.m_numbers)
			numbers.push_back(number.m_text);
		EXPECT_EQ(numbers, test.numbers) << int(test.mode);
		// The first value was zero and dropped, so the number left at index 0 must have kept the
		// colour of the second, 180 + 1.
		if(test.mode == MessageMode::StatusPair)
			EXPECT_EQ(text.m_numbers[0].m_colour, 181);
	}
	NetworkMessage& channel = fresh();
	channel.addU8(wire(MessageMode::ChannelManagement));
	channel.addU16(42);
	channel.addString("joined");
	TextMessage text;
	ASSERT_TRUE(readTextMessage(readable(), text));
	EXPECT_EQ(text.m_channelId, 42);

	// A mode byte without meaning reads nothing more.
	NetworkMessage& invalid = fresh();
	invalid.addU8(255);
	invalid.addString("next");
	EXPECT_FALSE(readTextMessage(readable(), text));
	// Offset 1 means that just the mode byte was consumed, whereas readTalk goes on to take the
	// text in the same situation.
	EXPECT_EQ(m_message->getOffset(), 1u);
}

// The body holds the id, the name, a counted list of members and a counted list of invited names.
// Invited names are read to the end of the message but do not appear in the participants line.
TEST_F(ChatMessages, OpenChannelNamesItsParticipants)
{
	ASSERT_TRUE(hasFeature(FeatureChannelMembers));
	struct Case
	{
		std::vector<std::string> members;
		const char* line;
	};
	const Case cases[] = {{{}, ""}, {{"A"}, "Channel participants: A."}, {{"A", "B"}, "Channel participants: A, B."}};
	for(const Case& test : cases)
	{
		NetworkMessage& message = fresh();
		message.addU16(300);
		message.addString("Party");
		message.addU16(std::uint16_t(test.members.size()));
		for(const std::string& member : test.members)
			message.addString(member);
		message.addU16(1);
		message.addString("Invitee");
		const OpenChannelMessage open = readOpenChannel(readable());
		EXPECT_EQ(open.m_id, 300);
		EXPECT_EQ(open.m_name, "Party");
		EXPECT_EQ(open.m_participants.m_text, test.line);
		EXPECT_TRUE(m_message->eof());
		if(!test.members.empty())
		{
			EXPECT_EQ(open.m_participants.m_value, 300u);
			EXPECT_EQ(open.m_participants.m_position, NO_POSITION);
		}
	}
	// Without the member lists the message ends after the name.
	useVersion(860);
	NetworkMessage& message = fresh();
	message.addU16(3);
	message.addString("Trade");
	message.addU16(1);
	EXPECT_EQ(readOpenChannel(readable()).m_name, "Trade");
	// The trailing u16 stands where a member count would be; its two bytes stay unread.
	EXPECT_EQ(m_message->getUnreadSize(), 2u);
}

// Event 0 is entering and 1 is leaving. Event 2 yields false, yet its body is still read
// completely.
TEST_F(ChatMessages, ChannelEventsAndTheChannelList)
{
	for(std::uint8_t event : {0, 1, 2})
	{
		NetworkMessage& message = fresh();
		message.addU16(8);
		message.addString("Zed");
		message.addU8(event);
		TalkMessage talk;
		EXPECT_EQ(readChannelEvent(readable(), talk), event < 2);
		EXPECT_TRUE(m_message->eof());
		if(event < 2)
		{
			EXPECT_EQ(talk.m_text, event == 0 ? "Zed has entered the channel." : "Zed has left the channel.");
			EXPECT_EQ(talk.m_value, 8u);
		}
	}
	NetworkMessage& list = fresh();
	list.addU8(2);
	list.addU16(4);
	list.addString("Trade");
	list.addU16(0xFFFF);
	list.addString("Private Chat Channel");
	const std::vector<ChannelDetail> channels = readChannelList(readable());
	ASSERT_EQ(channels.size(), 2u);
	EXPECT_EQ(channels[1].m_id, 0xFFFF);
	EXPECT_EQ(channels[1].m_name, "Private Chat Channel");

	// A list answers a request first, a ping only while one is outstanding.
	EXPECT_EQ(classifyChannelList(1, 3, 3), ChannelListAnswer::Request);
	// Three against two leaves one ping open, so the list counts as its answer when no request is
	// waiting. Three against three leaves none.
	EXPECT_EQ(classifyChannelList(0, 3, 2), ChannelListAnswer::Ping);
	EXPECT_EQ(classifyChannelList(0, 3, 3), ChannelListAnswer::Nothing);
}
