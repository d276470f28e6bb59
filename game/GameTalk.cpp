/*
 * Turns incoming speech and text messages into map texts, screen messages and chat lines. onTalk
 * handles speech that has a speaker, and showTextMessage handles notices without one; each is a
 * switch over the mode, and a mode without a case shows nothing. Both write to the chat through
 * addToChat, while the engine's options decide which copies of a text are shown. The remaining
 * methods pass the server's channel events on to the chat and the channel dialog.
 */
#include "engine/Engine.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "game/IgnoreList.h"
#include "net/ChatMessages.h"
#include "ui/dialogs/MessageWindow.h"
#include "ui/dialogs/ChannelDialog.h"
#include "world/Map.h"

#include <ctime>

// Speech from the server goes to the map, the screen and the chat's tabs by its mode; the
// ignore and white lists hold back what the player does not want to hear.

namespace
{
const std::uint32_t SCREEN_STATUS = 0;
const std::uint32_t SCREEN_CENTRE = 1;
const std::uint32_t SCREEN_INFO = 2;
const std::uint32_t SCREEN_PRIVATE = 3;
const std::string INVITATION = " invites you to ";
const std::string EXCLUSION = "You have been excluded from the channel ";
const std::string EXCLUSION_END = "'s Channel.";

// A text is dropped when its speaker is not white-listed and is ignored, or when the option
// that mutes the whole mode is on; a dropped text flashes the ignore button.
bool isHeldBack(const std::string& speaker, bool modeMuted)
{
	// The white list wins over both reasons to drop a text: a white-listed speaker is heard even
	// when the whole mode is muted.
	if(isWhiteListed(speaker) || !(modeMuted || isIgnored(speaker)))
		return false;
	g_chat.flashIgnoreButton();
	return true;
}

// NPC keywords arrive in braces and are drawn in light blue.
std::string colourKeywords(const std::string& text)
{
	std::string coloured;
	// Each opening brace grows the text by three bytes, so the 8 spare bytes cover two keywords;
	// more only cost a reallocation.
	coloured.reserve(text.size() + 8);
	for(char c : text)
	{
		// The opening brace becomes four bytes and the closing one a single byte, so the 7 bytes
		// of "{trade}" become 10. Braces are not matched up; a lone one is replaced too. The
		// literal is appended as a C string, so a 0 byte within it would cut it short.
		if(c == '{')
			coloured += "\x0E\x20\xA0\xFF";
		else if(c == '}')
			coloured += '\x0F';
		else
			coloured += c;
	}
	return coloured;
}

// The default time is evaluated anew at each call, so a line is stamped with the moment it is
// added unless the caller gives a time.
void addToChat(std::int32_t channelId, MessageMode mode, std::uint32_t statementId, const std::string& speaker,
	std::uint16_t level, const std::string& text, std::time_t time = std::time(nullptr))
{
	g_chat.addMessage(channelId, mode, statementId, speaker, level, text, time);
}

// The player a channel notice is about: who invites, or whose channel excluded the player.
std::string channelNoticeName(const std::string& text)
{
	// An invitation names the player in front of the phrase: "Rook invites you to ..." gives
	// "Rook".
	const std::size_t invites = text.find(INVITATION);
	if(invites != std::string::npos)
		return text.substr(0, invites);
	const std::size_t excluded = text.find(EXCLUSION);
	const std::size_t end = text.find(EXCLUSION_END);
	// The last test keeps the length below from wrapping when the end phrase stands before the
	// name. "You have been excluded from the channel Rook's Channel." gives "Rook", and a text
	// that fits neither notice gives an empty name.
	if(excluded == std::string::npos || end == std::string::npos || end < excluded + EXCLUSION.size())
		return std::string();
	return text.substr(excluded + EXCLUSION.size(), end - excluded - EXCLUSION.size());
}

// The speaker's private tab, or the fallback when none is open.
std::int32_t privateTabOr(const std::string& speaker, std::int32_t fallback)
{
	const Channel* tab = g_chat.findPrivateChannel(speaker);
	return tab ? tab->m_id : fallback;
}
}

// The meaning of value depends on the mode: the channel's id for the four channel modes, an age in
// seconds for AuxAged, and unused for the others. The position matters only to modes that put a
// text on the map.
void Game::onTalk(const std::string& speaker, std::uint32_t statementId, std::uint16_t level, MessageMode mode,
	const std::string& text, std::uint32_t value, const Position& position)
{
	const std::uint8_t modeByte = static_cast<std::uint8_t>(mode);
	switch(mode)
	{
		case MessageMode::Say:
		case MessageMode::Whisper:
		case MessageMode::Spell:
		case MessageMode::Yell:
			// Only yelling has an option that mutes it as a whole; the other three modes are held
			// back by the ignore list alone.
			if(isHeldBack(speaker, mode == MessageMode::Yell && g_engine.getIgnoreYelling()))
				return;
			g_map.addStaticText(position, speaker, modeByte, text);
			addToChat(CHANNEL_DEFAULT, mode, statementId, speaker, level, text);
			return;
		case MessageMode::PrivateFrom:
			if(isHeldBack(speaker, g_engine.getIgnorePrivateMessages()))
				return;
			// This option governs just the copy on the screen; the chat receives the message
			// either way.
			if(g_engine.getPrivateMessages())
				g_map.addScreenMessage(SCREEN_PRIVATE, modeByte, speaker + ":\n" + text);
			addToChat(privateTabOr(speaker, CHANNEL_DEFAULT), mode, statementId, speaker, level, text);
			return;
		case MessageMode::ChannelManagement:
		case MessageMode::Channel:
		case MessageMode::ChannelHighlight:
		case MessageMode::RedChannel:
			addToChat(std::int32_t(value), mode, statementId, speaker, level, text);
			return;
		case MessageMode::NpcFrom:
		case MessageMode::NpcFromQuiet:
		{
			// Coloured once, before the mode is checked, so that the map and the chat get the same
			// text. NpcFromQuiet skips the map.
			const std::string coloured = colourKeywords(text);
			if(mode == MessageMode::NpcFrom)
				g_map.addStaticText(position, speaker, modeByte, coloured);
			addToChat(CHANNEL_NPC, mode, statementId, speaker, level, coloured);
			return;
		}
		case MessageMode::Broadcast:
			g_map.addScreenMessage(SCREEN_CENTRE, modeByte, speaker + ":\n" + text);
			addToChat(CHANNEL_SERVER_LOG, mode, statementId, speaker, level, text);
			return;
		case MessageMode::RedPrivateFrom:
			// Unlike PrivateFrom, this mode is subject to neither the ignore list nor an option,
			// and without a private tab it goes to the server log instead of the default channel.
			g_map.addScreenMessage(SCREEN_PRIVATE, modeByte, speaker + ":\n" + text);
			addToChat(privateTabOr(speaker, CHANNEL_SERVER_LOG), mode, statementId, speaker, level, text);
			return;
		case MessageMode::OrangeSpeech:
		case MessageMode::OrangeSpeech2:
		case MessageMode::OrangeSpeech3:
		case MessageMode::OrangeSpeech4:
			g_map.addStaticText(position, speaker, modeByte, text);
			return;
		case MessageMode::AuxAged:
			// A value of 120 stamps the line two minutes before now.
			addToChat(CHANNEL_NOWHERE, mode, statementId, speaker, level, text, std::time(nullptr) - std::time_t(value));
			return;
		case MessageMode::AuxReply:
		case MessageMode::AuxPlain:
			addToChat(CHANNEL_NOWHERE, mode, statementId, speaker, level, text);
			return;
		default:
			return;
	}
}

void Game::onChannelList(const std::vector<ChannelDetail>& channels)
{
	openChannelDialog(channels);
}

void Game::onOpenChannel(std::uint16_t channelId, const std::string& name)
{
	// Opened first, so that there is a tab to select.
	g_chat.openChannel(channelId, name, false, true);
	g_chat.selectChannelById(channelId);
}

void Game::onOpenOwnChannel(std::uint16_t channelId, const std::string& name)
{
	// The id is set before the tab opens; from there the player's own channel takes the same path
	// as any other.
	g_chat.setOwnChannelId(channelId);
	onOpenChannel(channelId, name);
}

void Game::onOpenPrivateChannel(const std::string& name)
{
	g_chat.openPrivateChannel(name);
}

void Game::onCloseChannel(std::uint16_t channelId)
{
	g_chat.onChannelClosed(channelId);
}

// Messages here have no speaker, so their chat lines carry an empty name, level 0 and statement 0.
// The channel id is used only by ChannelManagement and the ChannelText modes.
void Game::showTextMessage(MessageMode mode, const std::string& text, std::uint16_t channelId)
{
	const std::uint8_t modeByte = static_cast<std::uint8_t>(mode);
	// Callers pass the option that governs the log copy, or true where the copy must not depend on
	// one.
	auto toServerLog = [&](bool shown) {
		if(shown)
			addToChat(CHANNEL_SERVER_LOG, mode, 0, "", 0, text);
	};
	auto toScreen = [&](std::uint32_t kind) { g_map.addScreenMessage(kind, modeByte, text); };
	switch(mode)
	{
		case MessageMode::PrivateFrom:
		case MessageMode::OrangeSpeech:
		case MessageMode::OrangeSpeech2:
		case MessageMode::OrangeSpeech3:
		case MessageMode::OrangeSpeech4:
		case MessageMode::ConsoleRed:
		case MessageMode::ConsoleBlue:
			addToChat(CHANNEL_DEFAULT, mode, 0, "", 0, text);
			break;
		case MessageMode::ChannelManagement:
		{
			const std::string name = channelNoticeName(text);
			// The notice is judged by the player it names, as it has no speaker. If it is not
			// ignored but its channel is not open, it is shown again as Info, a case that never
			// looks at the channel, so the call goes only one level deep.
			if(!isWhiteListed(name) && isIgnored(name))
				g_chat.flashIgnoreButton();
			else if(g_chat.findChannel(channelId))
				addToChat(channelId, mode, 0, "", 0, text);
			else
				showTextMessage(MessageMode::Info, text);
			break;
		}
		case MessageMode::Broadcast:
		case MessageMode::RedPrivateFrom:
		case MessageMode::LogHighlight:
			toServerLog(true);
			break;
		case MessageMode::Event:
		case MessageMode::TutorialHint:
		case MessageMode::Event2:
			toScreen(SCREEN_STATUS);
			// The option affects only the log; the screen shows the event regardless.
			toServerLog(g_engine.getEventMessages());
			break;
		case MessageMode::Warning:
			toScreen(SCREEN_INFO);
			toServerLog(true);
			break;
		case MessageMode::EventCentre:
		case MessageMode::EventCentre2:
		case MessageMode::EventCentre3:
			toScreen(SCREEN_CENTRE);
			toServerLog(g_engine.getEventMessages());
			break;
		case MessageMode::Failure:
			toScreen(SCREEN_STATUS);
			break;
		case MessageMode::Info:
		case MessageMode::Info2:
		case MessageMode::Info3:
		case MessageMode::Info4:
			toScreen(SCREEN_INFO);
			toServerLog(g_engine.getInfoMessages());
			break;
		case MessageMode::StatusPair:
		case MessageMode::StatusPair2:
		case MessageMode::StatusValue:
		case MessageMode::StatusValue2:
		case MessageMode::StatusValue3:
			toServerLog(g_engine.getStatusMessages());
			break;
		case MessageMode::OthersPair:
		case MessageMode::OthersValue:
		case MessageMode::OthersValue2:
			toServerLog(g_engine.getStatusMsgOfOthers());
			break;
		case MessageMode::Status:
			toScreen(SCREEN_STATUS);
			toServerLog(g_engine.getStatusMessages());
			break;
		case MessageMode::ChannelText:
		case MessageMode::ChannelText2:
		case MessageMode::ChannelText3:
			if(g_chat.findChannel(channelId))
				addToChat(channelId, mode, 0, "", 0, text);
			else
				showTextMessage(MessageMode::Info, text);
			break;
		case MessageMode::Market:
			showMessage("Market Message", text, DialogOwner::Game);
			break;
		default:
			break;
	}
	// The cases leave the switch with break so that this test runs for every mode; a return in one
	// of them would skip it. The text must match exactly, and only a pending flag is set here.
	if(text == "You are dead." && g_engine.getScreenshotOnCharacterDeath())
		g_engine.setAutoScreenshotPending(true);
}
