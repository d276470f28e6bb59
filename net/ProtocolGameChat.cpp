/*
 * Turns the server's chat and channel messages into calls on g_game, leaving the longer layouts to
 * read functions such as readTalk. Spoken lines, channel events and the participants line of a new
 * channel all pass through one helper, talk. Channel lists are tied to the sending side by
 * m_channelListRequests, which sendRequestChannels raises and parseChannelList lowers again.
 */
#include "net/ProtocolGame.h"

#include "game/Game.h"
#include "net/ChatMessages.h"
#include "world/Map.h"

namespace
{
void talk(const TalkMessage& line)
{
	g_game.onTalk(line.m_speaker, line.m_statementId, line.m_level, line.m_mode, line.m_text, line.m_value,
		line.m_position);
}

// The participants line of a channel that has just opened, when the server named any.
void openedChannel(const OpenChannelMessage& open)
{
	if(!open.m_participants.m_text.empty())
		talk(open.m_participants);
}
}

void ProtocolGame::parseTalk(NetworkMessage& message)
{
	TalkMessage line;
	if(readTalk(message, line))
		talk(line);
}

void ProtocolGame::parseChannelList(NetworkMessage& message)
{
	// Read before the list is classified, so the message is consumed even when its contents are
	// then dropped.
	const std::vector<ChannelDetail> channels = readChannelList(message);
	// A channel list may also be the answer to a ping, so the open requests and the two ping
	// counters decide which it is.
	switch(classifyChannelList(m_channelListRequests, std::uint32_t(m_pingsSent), std::uint32_t(m_pingsAnswered)))
	{
		case ChannelListAnswer::Request:
			--m_channelListRequests;
			g_game.onChannelList(channels);
			break;
		case ChannelListAnswer::Ping:
			countPingAnswer(true);
			break;
		case ChannelListAnswer::Nothing:
			break;
	}
}

void ProtocolGame::parseOpenChannel(NetworkMessage& message)
{
	// The tab opens before its participants line arrives in it.
	const OpenChannelMessage open = readOpenChannel(message);
	g_game.onOpenChannel(open.m_id, open.m_name);
	openedChannel(open);
}

void ProtocolGame::parseOpenOwnChannel(NetworkMessage& message)
{
	const OpenChannelMessage open = readOpenChannel(message);
	g_game.onOpenOwnChannel(open.m_id, open.m_name);
	openedChannel(open);
}

void ProtocolGame::parseOpenPrivateChannel(NetworkMessage& message)
{
	g_game.onOpenPrivateChannel(message.getString());
}

void ProtocolGame::parseCloseChannel(NetworkMessage& message)
{
	g_game.onCloseChannel(message.getU16());
}

void ProtocolGame::parseTextMessage(NetworkMessage& message)
{
	TextMessage text;
	// A message that could not be read shows neither its numbers nor its text.
	if(!readTextMessage(message, text))
		return;
	for(const AnimatedNumber& number : text.m_numbers)
		g_map.addAnimatedText(text.m_position, number.m_colour, number.m_text);
	g_game.showTextMessage(text.m_mode, text.m_text, text.m_channelId);
}

void ProtocolGame::parseChannelEvent(NetworkMessage& message)
{
	TalkMessage line;
	if(readChannelEvent(message, line))
		talk(line);
}

void ProtocolGame::sendRequestChannels()
{
	sendOpcodeOnly(0x97);
	++m_channelListRequests;
}
