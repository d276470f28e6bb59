/*
 * Turns a typed line into what is sent and keeps the lines for recall. sendInputLine picks a mode
 * from the current tab and the volume, stores and clears the line, lets applyPrefix override mode,
 * receiver, tab and text, and then sends the result. Keys and text reach the input box only while
 * a tab is open.
 */
#include "game/Chat.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "gui/GUI_TextBox.h"

#include <algorithm>
#include <ctime>

// The chat's input line: the typed line with its prefixes and what it sends, the history of sent
// lines, and the keys and text that reach the line.
namespace
{
const std::size_t HISTORY_LINES = 500;
}

void Chat::rememberLine(const std::string& line)
{
	if(m_history.size() >= HISTORY_LINES)
		m_history.pop_front();
	// Only a repeat of the line just before is left out: a, a, b, a is kept as a, b, a.
	if(m_history.empty() || m_history.back() != line)
		m_history.push_back(line);
	m_historyCursor = NO_HISTORY_LINE;
	// The volume holds for one line, so the caller must read it before this call.
	m_volume = 0;
}

// The line must have at least two characters, which the caller's minimum of four ensures. The
// arguments come in with the tab's own values, and what no prefix changes stays that way.
void Chat::applyPrefix(std::string& text, MessageMode& mode, std::string& receiver, std::int32_t& channelId,
	const Channel& channel)
{
	const std::string line = text;
	const char first = line[0];
	if(first == '#')
	{
		// "#y hello" becomes "hello" in Yell mode. Without a space from the third character on,
		// the mode None makes the caller send nothing.
		const std::size_t space = line.find(' ', 2);
		if(space == std::string::npos)
		{
			mode = MessageMode::None;
			return;
		}
		text = line.substr(space + 1);
		switch(line[1])
		{
			case 'b':
				mode = MessageMode::Broadcast;
				break;
			case 'c':
				if(mode == MessageMode::Channel)
					mode = MessageMode::RedChannel;
				else
				{
					mode = MessageMode::None;
					g_game.showTextMessage(MessageMode::Failure, "This is not a chat channel.");
				}
				break;
			case 'i':
			case 'x':
				// The invitation or exclusion is sent right here with the text as the name, so
				// None keeps the caller from sending the line as talk too.
				mode = MessageMode::None;
				if(m_ownChannelId == -1)
					break;
				if(line[1] == 'i')
					g_game.sendInviteToChannel(text, m_ownChannelId);
				else
					g_game.sendExcludeFromChannel(text, m_ownChannelId);
				break;
			case 's':
				mode = MessageMode::Say;
				break;
			case 'w':
				mode = MessageMode::Whisper;
				break;
			case 'y':
				mode = MessageMode::Yell;
				break;
			// An unknown letter loses its prefix, and the rest goes out in the tab's own mode.
			default:
				break;
		}
		return;
	}
	if(first != '@' && first != '*')
		return;
	// The search starts at 2 so that the name has at least one character. "*Bob*hi" gives the
	// receiver "Bob" and the text "hi"; without a second mark the line is sent as typed.
	const std::size_t mark = line.find(first, 2);
	if(mark == std::string::npos)
		return;
	mode = first == '@' ? MessageMode::RedPrivateTo : MessageMode::PrivateTo;
	receiver = line.substr(1, mark - 1);
	text = line.substr(mark + 1);
	if(!channel.m_private || channel.m_name == receiver)
		return;
	// From another player's private tab the text is shown in the receiver's tab, or in the default
	// one if there is none. From any other kind of tab it stays where it was typed.
	const Channel* receiverTab = findPrivateChannel(receiver);
	channelId = receiverTab ? receiverTab->m_id : CHANNEL_DEFAULT;
	// Further lines in this tab go on addressing the same player.
	if(first == '*')
		setInputText(line.substr(0, mark + 1) + " ");
}

void Chat::sendInputLine()
{
	Channel* channel = getCurrentChannel();
	if(!channel)
		return;
	const std::string line = m_inputBox->getText();
	if(line.empty())
		return;

	static const MessageMode byVolume[] = {MessageMode::Say, MessageMode::Yell, MessageMode::Whisper};
	MessageMode mode = byVolume[m_volume < 3 ? m_volume : 0];
	std::string receiver;
	// Checked first, so a line typed into a tab the server closed is remembered and cleared but
	// not sent, unless a prefix sets another mode.
	if(channel->m_closedByServer)
		mode = MessageMode::None;
	else if(channel->m_private)
	{
		mode = MessageMode::PrivateTo;
		receiver = channel->m_name;
	}
	else if(channel->m_id == CHANNEL_NPC)
		mode = MessageMode::NpcTo;
	else if(channel->m_id != CHANNEL_DEFAULT && channel->m_id != CHANNEL_SERVER_LOG)
		mode = MessageMode::Channel;
	std::int32_t channelId = channel->m_id;

	// The line is cleared before applyPrefix runs, as that may put the start of the next line into
	// the box.
	rememberLine(line);
	m_inputBox->setText("", true);
	m_inputBox->clearSelection();

	std::string text = line;
	if(line.size() >= 4)
		applyPrefix(text, mode, receiver, channelId, *channel);

	switch(mode)
	{
		case MessageMode::Say:
		case MessageMode::Whisper:
		case MessageMode::Yell:
		case MessageMode::Channel:
		case MessageMode::Broadcast:
		case MessageMode::RedChannel:
			g_game.sendTalk(mode, std::uint16_t(channelId), receiver, text);
			break;
		case MessageMode::PrivateTo:
		case MessageMode::RedPrivateTo:
		case MessageMode::NpcTo:
			// These modes show the player's own text in the tab at once; the modes above only send
			// it.
			addMessage(channelId, mode, 0, g_game.getPlayerName(), g_game.getLevel(), text, std::time(nullptr));
			g_game.sendTalk(mode, 0, receiver, text);
			break;
		default:
			break;
	}
}

void Chat::browseInputHistory(std::int32_t step)
{
	const std::int32_t last = std::int32_t(m_history.size()) - 1;
	if(m_historyCursor == NO_HISTORY_LINE)
	{
		// A step to newer lines means nothing before browsing has begun. Otherwise the cursor
		// starts one past the end: with 3 lines the first step back goes from 3 to 2, the newest,
		// and further steps stop at 0.
		if(m_history.empty() || step > 0)
			return;
		m_historyCursor = std::int32_t(m_history.size());
	}
	m_historyCursor = std::clamp(m_historyCursor + step, 0, last);
	setInputText(m_history[std::size_t(m_historyCursor)]);
	m_inputBox->clearSelection();
}

void Chat::setInputText(const std::string& text)
{
	m_inputBox->setTypedText(text);
}

const std::string& Chat::getInputText() const
{
	return m_inputBox->getText();
}

void Chat::onKeyDown(const SDL_KeyboardEvent& event)
{
	if(getCurrentChannel())
		m_inputBox->onKeyDown(event);
}

void Chat::onKeyUp(const SDL_KeyboardEvent& event)
{
	if(getCurrentChannel())
		m_inputBox->onKeyUp(event);
}

void Chat::onTextInput(const char* text)
{
	// In the W/A/S/D mode letters walk, so text is dropped unless chat typing is active.
	if(!getCurrentChannel() || (m_wasdMode && !g_engine.isWasdChatActive()))
		return;
	m_inputBox->onTextInput(text);
}
