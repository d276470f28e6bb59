/*
 * Decodes chat messages from a network buffer, field by field in wire order, into plain structs.
 * Each reader advances the buffer's read position, so even fields that are not kept must be read
 * for the next ones to line up. The message mode decides which fields precede the text, while
 * client version and features decide which optional ones are present. One further function works
 * on counters alone, telling what a channel list answers.
 */
#include "net/ChatMessages.h"

#include "engine/Globals.h"
#include "game/GameFeature.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"

namespace
{
bool isOneOf(MessageMode mode, std::initializer_list<MessageMode> modes)
{
	for(MessageMode candidate : modes)
		if(mode == candidate)
			return true;
	return false;
}

// "%d" of the u32 taken as signed.
std::string signedText(std::uint32_t value)
{
	return std::to_string(std::int32_t(value));
}
}

bool readTalk(NetworkMessage& message, TalkMessage& talk)
{
	talk = TalkMessage();
	if(hasFeature(FeatureStatementId))
		talk.m_statementId = message.getU32();
	talk.m_speaker = message.getString();
	// This byte is present only with a nonzero statement id, which stays 0 when the feature is
	// off; its value is dropped.
	if(g_clientVersion >= 1250 && talk.m_statementId != 0)
		message.getU8();
	if(hasFeature(FeatureSpeakerLevel))
		talk.m_level = message.getU16();
	MessageMode mode = ProtocolGame::fromWireMessageMode(message.getU8());
	// The mode selects what lies between it and the text: a position, a 16-bit channel id, an age
	// or nothing. A mode that fits none of the groups becomes Invalid and consumes no extra field.
	if(isOneOf(mode, {MessageMode::Say, MessageMode::Whisper, MessageMode::Yell, MessageMode::Spell,
						 MessageMode::NpcFrom, MessageMode::OrangeSpeech, MessageMode::OrangeSpeech2,
						 MessageMode::OrangeSpeech3, MessageMode::OrangeSpeech4}))
		talk.m_position = message.getPosition();
	else if(ProtocolGame::talkCarriesChannelId(mode))
		talk.m_value = message.getU16();
	else if(mode == MessageMode::AuxAged)
		talk.m_value = g_clientVersion >= 713 ? message.getU32() : 0;
	else if(!isOneOf(mode, {MessageMode::PrivateFrom, MessageMode::Broadcast, MessageMode::RedPrivateFrom,
							   MessageMode::AuxReply, MessageMode::AuxPlain, MessageMode::NpcFromQuiet}))
		mode = MessageMode::Invalid;
	talk.m_mode = mode;
	talk.m_text = message.getString();
	return mode != MessageMode::Invalid;
}

std::vector<ChannelDetail> readChannelList(NetworkMessage& message)
{
	// The count byte sizes the list, so at most 255 entries are filled in place.
	std::vector<ChannelDetail> channels(message.getU8());
	for(ChannelDetail& channel : channels)
	{
		channel.m_id = message.getU16();
		channel.m_name = message.getString();
	}
	return channels;
}

OpenChannelMessage readOpenChannel(NetworkMessage& message)
{
	OpenChannelMessage open;
	open.m_id = message.getU16();
	open.m_name = message.getString();
	if(!hasFeature(FeatureChannelMembers))
		return open;
	std::string members;
	for(std::uint16_t count = message.getU16(); count > 0; --count)
		members += (members.empty() ? "" : ", ") + message.getString();
	// A second list of names follows with its own count; it is read past and dropped.
	for(std::uint16_t count = message.getU16(); count > 0; --count)
		message.getString();
	// Without members the participants line keeps mode Invalid and an empty text.
	if(members.empty())
		return open;
	TalkMessage& line = open.m_participants;
	line.m_mode = MessageMode::ChannelManagement;
	line.m_text = "Channel participants: " + members + ".";
	line.m_value = open.m_id;
	line.m_position = NO_POSITION;
	return open;
}

bool readTextMessage(NetworkMessage& message, TextMessage& text)
{
	text = TextMessage();
	const MessageMode mode = ProtocolGame::fromWireMessageMode(message.getU8());
	text.m_mode = mode;
	if(mode == MessageMode::Invalid)
		return false;
	if(isOneOf(mode, {MessageMode::ChannelManagement, MessageMode::ChannelText, MessageMode::ChannelText2,
						 MessageMode::ChannelText3}))
		text.m_channelId = message.getU16();
	else if(isOneOf(mode, {MessageMode::StatusPair, MessageMode::StatusPair2, MessageMode::OthersPair}))
	{
		text.m_position = message.getPosition();
		for(int number = 0; number < 2; ++number)
		{
			const std::uint32_t value = message.getU32();
			const std::uint8_t colour = message.getU8();
			// A zero gets no number, though its colour has been read: values 5 and 0 leave one
			// entry. The single-value modes below add theirs even when it is zero.
			if(value != 0)
				text.m_numbers.push_back({colour, signedText(value)});
		}
	}
	else if(isOneOf(mode, {MessageMode::StatusValue, MessageMode::StatusValue2, MessageMode::OthersValue,
							  MessageMode::OthersValue2, MessageMode::StatusValue3}))
	{
		text.m_position = message.getPosition();
		const std::uint32_t value = message.getU32();
		const std::uint8_t colour = message.getU8();
		text.m_numbers.push_back({colour, signedText(value)});
	}
	text.m_text = message.getString();
	return true;
}

bool readChannelEvent(NetworkMessage& message, TalkMessage& talk)
{
	talk = TalkMessage();
	const std::uint16_t channelId = message.getU16();
	const std::string name = message.getString();
	const std::uint8_t event = message.getU8();
	// Only 0 (entered) and 1 (left) are accepted; otherwise talk stays as reset, with mode
	// Invalid.
	if(event > 1)
		return false;
	talk.m_mode = MessageMode::ChannelManagement;
	talk.m_text = name + (event == 0 ? " has entered the channel." : " has left the channel.");
	talk.m_value = channelId;
	talk.m_position = NO_POSITION;
	return true;
}

ChannelListAnswer classifyChannelList(std::int32_t requests, std::uint32_t pingsSent, std::uint32_t pingsAnswered)
{
	// An open request takes precedence over pings. With none, 3 pings sent and 2 answered give
	// Ping, while 3 and 3 give Nothing.
	if(requests != 0)
		return ChannelListAnswer::Request;
	return pingsAnswered < pingsSent ? ChannelListAnswer::Ping : ChannelListAnswer::Nothing;
}
