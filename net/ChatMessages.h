#pragma once

#include "foundation/Position.h"
#include "game/MessageMode.h"

#include <cstdint>
#include <string>
#include <vector>

class NetworkMessage;

// The server's chat, channel and text messages read into plain values, each from a message buffer
// positioned behind the opcode. The game protocol's dispatch hands the values to the session.

// A spoken or channel text (talk 0xAA, also the texts a channel event or a member list makes).
struct TalkMessage
{
	std::string m_speaker;
	std::uint32_t m_statementId = 0;
	std::uint16_t m_level = 0;
	MessageMode m_mode = MessageMode::Invalid;
	std::string m_text;
	// The channel id, the age in seconds of an aged text, else 0.
	std::uint32_t m_value = 0;
	Position m_position{0, 0, 0};
};

struct ChannelDetail
{
	std::uint16_t m_id;
	std::string m_name;
};

// One floating number a status text message puts above a square.
struct AnimatedNumber
{
	std::uint8_t m_colour;
	std::string m_text;
};

// A text message (0xB4).
struct TextMessage
{
	MessageMode m_mode = MessageMode::Invalid;
	std::string m_text;
	std::uint16_t m_channelId = 0;
	Position m_position{0, 0, 0};
	std::vector<AnimatedNumber> m_numbers;
};

// An open-channel or open-own-channel message (0xAC, 0xB2).
struct OpenChannelMessage
{
	std::uint16_t m_id = 0;
	std::string m_name;
	// "Channel participants: ..." for the channel's tab, empty without members.
	TalkMessage m_participants;
};

// False when the mode means nothing at the client version or is not valid in talk; the text is
// read all the same.
bool readTalk(NetworkMessage& message, TalkMessage& talk);
std::vector<ChannelDetail> readChannelList(NetworkMessage& message);
OpenChannelMessage readOpenChannel(NetworkMessage& message);
// False for a mode without meaning at the client version, which reads nothing more.
bool readTextMessage(NetworkMessage& message, TextMessage& text);
// False for an event other than entering or leaving.
bool readChannelEvent(NetworkMessage& message, TalkMessage& talk);

// What a channel list (0xAB) answers. Without the separate ping message the ping shares the
// channel-list request's byte: a list nobody asked for answers a ping, but only while a ping is
// outstanding, so that a stray list cannot put the answers ahead of the pings for good.
enum class ChannelListAnswer
{
	Request,
	Ping,
	Nothing
};
ChannelListAnswer classifyChannelList(std::int32_t requests, std::uint32_t pingsSent, std::uint32_t pingsAnswered);
