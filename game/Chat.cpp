/*
 * Keeps the chat tabs and puts messages into their consoles. Tabs are opened, reused and closed by
 * channel id, and the name index, the private id bitmap and the set of tabs showing server
 * messages must change together with the tab list. A message first gets its look from its mode,
 * then goes to its channel's tab, and server log messages also go to the tabs that asked for
 * copies. Closing a tab also tells the server where it knows the channel.
 */
#include "game/Chat.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DebugLog.h"
#include "foundation/DeploymentSettings.h"
#include "game/Game.h"
#include "gui/GUI_Console.h"
#include "gui/GUI_TextBox.h"

#include <algorithm>

Chat g_chat;
ConsoleMessage g_chatMenuMessage{};

namespace
{
const std::uint32_t FLASH_MILLISECONDS = 1000;

// How a mode's messages appear. Where shown is false, addMessage drops the message before it
// touches a tab.
struct ModeLook
{
	bool shown;
	std::uint8_t red;
	std::uint8_t green;
	std::uint8_t blue;
	std::int32_t kind;
};

ModeLook lookOf(MessageMode mode)
{
	switch(mode)
	{
		case MessageMode::Say:
		case MessageMode::Whisper:
		case MessageMode::Yell:
		case MessageMode::Channel:
			return {true, 240, 240, 0, 3};
		case MessageMode::PrivateFrom:
			return {true, 96, 250, 250, 3};
		case MessageMode::PrivateTo:
			return {true, 160, 160, 255, 3};
		case MessageMode::ChannelHighlight:
			return {true, 240, 180, 0, 3};
		case MessageMode::Spell:
			return {true, 240, 240, 0, 1};
		case MessageMode::AuxPlain:
			return {true, 240, 240, 0, 0};
		case MessageMode::NpcFrom:
		case MessageMode::NpcFromQuiet:
			return {true, 96, 250, 250, 0};
		case MessageMode::NpcTo:
		case MessageMode::RedPrivateTo:
		case MessageMode::ConsoleBlue:
			return {true, 160, 160, 255, 0};
		case MessageMode::Broadcast:
		case MessageMode::RedChannel:
		case MessageMode::RedPrivateFrom:
		case MessageMode::Warning:
		case MessageMode::ConsoleRed:
		case MessageMode::AuxReply:
		case MessageMode::LogHighlight:
			return {true, 250, 96, 96, 0};
		case MessageMode::Info:
		case MessageMode::Info2:
		case MessageMode::Info3:
		case MessageMode::Info4:
			return {true, 0, 240, 0, 0};
		case MessageMode::OrangeSpeech:
		case MessageMode::OrangeSpeech2:
		case MessageMode::OrangeSpeech3:
		case MessageMode::OrangeSpeech4:
			return {true, 255, 100, 0, 0};
		case MessageMode::None:
		case MessageMode::Failure:
		case MessageMode::Market:
			return {false, 0, 0, 0, 0};
		default:
			// Rests on the numeric order of the modes: one numbered above NpcFromQuiet stays
			// hidden unless it has a case above, while an unnamed one below it appears in white.
			if(std::uint8_t(mode) > std::uint8_t(MessageMode::NpcFromQuiet))
				return {false, 0, 0, 0, 0};
			// Channel management, events, status lines, channel texts, hints and aged texts.
			return {true, 255, 255, 255, 0};
	}
}

// Put together at each call, because the home page comes from the deployment settings.
std::string helpTextA()
{
	return "Welcome to the help channel.\nIn this channel you can ask questions about Velun. Experienced players will "
		   "gladly help you to the best of their knowledge.\nFor detailed information about quests and other game "
		   "content please take a look at our supported fansites at " +
		getDeploymentSettings().m_homePage +
		" remember to write in English here so everybody can understand you.";
}

const char TRADE_TEXT[] =
	"Here you can advertise all kinds of things. Among others, you can trade Velun items, advertise ingame events, "
	"seek characters for a quest or a hunting group, find members for your guild or look for somebody to help you "
	"with something.\nIt goes without saying that all advertisements must be conform to the Velun Rules.Keep in mind "
	"that it is illegal to advertise trades including premium time, real money or Velun characters.";

const char HELP_TEXT_B[] =
	"Welcome to the help channel! Feel free to ask questions concerning client controls, general game play, use of "
	"accounts and the official homepage. In-depth questions about the content of the game will not be answered. "
	"Experienced players will be glad to help you to the best of their knowledge. Keep in mind that this is not a chat "
	"channel for general conversations. Therefore please limit your statements to relevant questions and answers.";

// The welcome text of a help or trade channel at the client version; false for other channels.
bool welcomeText(std::int32_t id, std::string& text, MessageMode& mode)
{
	// The ids move with the version. At 870 trade is 4 and 5 and help is 6; above it trade is 5
	// and 6 and help is 7. Below 870 no channel gets the trade text. Version 800 greets in channel
	// 8 with HELP_TEXT_B, version 860 in channel 9 with helpTextA.
	const std::uint32_t version = g_clientVersion;
	bool trade = false;
	if(version > 870)
		trade = id == 5 || id == 6;
	else if(version == 870)
		trade = id == 4 || id == 5;
	if(trade)
	{
		text = TRADE_TEXT;
		mode = MessageMode::ChannelManagement;
		return true;
	}
	if(id != g_chat.getHelpChannelId())
		return false;
	if(version >= 854)
	{
		text = helpTextA();
		mode = MessageMode::ChannelManagement;
	}
	else
	{
		text = HELP_TEXT_B;
		mode = MessageMode::RedChannel;
	}
	return true;
}
}

Chat::Chat() : m_inputBox(std::make_unique<GUI_TextBox>(Rect(), "", 0, 223, 223, 223))
{
	m_inputBox->setMaxLength(255);
}

Chat::~Chat() = default;
Chat::Chat(Chat&&) noexcept = default;
Chat& Chat::operator=(Chat&&) noexcept = default;

// Drops the tabs without telling the server. Everything keyed by tab id is emptied in the same go,
// since private ids are handed out again from the lowest and an old entry would then point at a
// different tab.
void Chat::removeAllChannels()
{
	m_tabs.clear();
	m_privateIds.clear();
	m_serverMessageTabs.clear();
	m_privateIdsInUse.fill(0);
	m_currentIndex = 0;
	m_tabScrollOffset = 0;
	// What was bound to those tabs goes with them: the tab or message a menu was opened for, the
	// tab a held close button closes or whose console a left press is held in, a right press that
	// would open a menu and the player's own channel.
	m_menuTabId = m_closeTabId = m_pressedConsoleTabId = CHANNEL_NOWHERE;
	g_chatMenuMessage = ConsoleMessage{};
	m_rightPressInside = false;
	m_ownChannelId = -1;
	m_tabCeilingReported = false;
}

void Chat::removeTab(const Channel& tab)
{
	// The id is copied and the name forgotten first: tab refers to an element of m_tabs and must
	// not be used after the removal at the end.
	const std::int32_t id = tab.m_id;
	if(tab.m_private)
		forgetPrivateName(tab.m_name, id);
	m_serverMessageTabs.erase(id);
	markPrivateId(id, false);
	m_tabs.remove(id);
}

void Chat::markPrivateId(std::int32_t id, bool inUse)
{
	// Other ids are ignored, so callers can pass any channel's id.
	if(id < FIRST_PRIVATE_CHANNEL || id > LAST_PRIVATE_CHANNEL)
		return;
	// Id 65601 is bit 65: word 1, mask 2.
	const std::uint32_t bit = std::uint32_t(id - FIRST_PRIVATE_CHANNEL);
	const std::uint64_t mask = std::uint64_t(1) << (bit % 64);
	std::uint64_t& word = m_privateIdsInUse[bit / 64];
	word = inUse ? word | mask : word & ~mask;
}

std::int32_t Chat::smallestFreePrivateId() const
{
	for(std::size_t word = 0; word < m_privateIdsInUse.size(); ++word)
	{
		// Inverted, so that a set bit means a free id. With 65536 and 65537 in use the lowest set
		// bit is 2, which gives 65538. A full word is skipped because __builtin_ctzll is undefined
		// for 0.
		const std::uint64_t free = ~m_privateIdsInUse[word];
		if(free == 0)
			continue;
		// The last word has bits beyond the range, never in use.
		const std::int32_t id = FIRST_PRIVATE_CHANNEL + std::int32_t(word * 64 + std::size_t(__builtin_ctzll(free)));
		return id <= LAST_PRIVATE_CHANNEL ? id : CHANNEL_NOWHERE;
	}
	return CHANNEL_NOWHERE;
}

void Chat::resetChannels()
{
	// Must come first: it sets the selection to index 0, which the default channel, opened next,
	// then takes.
	removeAllChannels();
	openChannel(CHANNEL_DEFAULT, g_clientVersion < 870 ? "Default" : "Local Chat", false, false);
	openChannel(CHANNEL_SERVER_LOG, "Server Log", false, false);
	m_history.clear();
	m_historyCursor = NO_HISTORY_LINE;
	m_inputBox->setText("", true);
}

void Chat::openChannel(std::int32_t id, const std::string& name, bool isPrivate, bool closable)
{
	if(Channel* open = m_tabs.find(id))
	{
		// The tab stays where it stands with its text, live again if the server had closed it.
		if(open->m_private)
			forgetPrivateName(open->m_name, id);
		// The index entry under the old name had to go before this line, since it is looked up by
		// that name.
		open->m_name = name;
		open->m_private = isPrivate;
		open->m_closable = closable;
		open->m_closedByServer = false;
		if(isPrivate)
			m_privateIds.emplace(name, id);
		return;
	}
	// Done before the append, so that the new tab cannot be the one that gives way.
	makeRoomForTab();
	// When the tab is not added, neither its name nor its id is recorded, and the private id stays
	// free.
	if(!m_tabs.append(name, id, closable, isPrivate))
		return;
	if(isPrivate)
		m_privateIds.emplace(name, id);
	markPrivateId(id, true);
	std::string text;
	MessageMode mode;
	// The tab is open by now, so the greeting is delivered like any other message and also marks
	// the tab unread.
	if(welcomeText(id, text, mode))
		addMessage(id, mode, 0, "", 0, text, std::time(nullptr));
}

// The oldest tab the player may close, other than the one shown, goes as if closed.
void Chat::makeRoomForTab()
{
	if(m_tabs.size() < MAX_CHAT_TABS)
		return;
	std::size_t place = 0;
	while(place < m_tabs.size() && (!m_tabs[place].m_closable || place == m_currentIndex))
		++place;
	// When no tab may go, none is closed, and the caller goes on to try its append.
	if(place == m_tabs.size())
		return;
	if(!m_tabCeilingReported)
		DebugLog::addLogLine(DEBUG_LOG_WARNING, "[Chat] " + std::to_string(MAX_CHAT_TABS) +
			" tabs are open; the oldest makes way for a new one");
	// The warning is logged once, until removeAllChannels resets this.
	m_tabCeilingReported = true;
	// Closing the usual way also tells the server and keeps the selection on its tab.
	closeChannel(m_tabs[place].m_id);
}

void Chat::openPrivateChannel(const std::string& name)
{
	// A tab already open under the name is shown instead of a second one being made.
	if(Channel* open = findPrivateChannel(name))
	{
		selectChannelById(open->m_id);
		return;
	}
	const std::int32_t id = smallestFreePrivateId();
	if(id == CHANNEL_NOWHERE)
		return;
	openChannel(id, name, true, true);
	// Does nothing if the tab was not added, so the selection stays where it was.
	selectChannelById(id);
}

void Chat::closeChannel(std::int32_t id)
{
	const Channel* tab = m_tabs.find(id);
	if(!tab || !tab->m_closable)
		return;
	// Place and flag are read before removeTab, after which tab is no longer valid. The place
	// corrects the selection below: with tab 3 shown, closing tab 1 moves the index to 2, the same
	// tab. Closing the shown tab keeps the index, so the next tab moves in, unless it was the last
	// one.
	const std::size_t index = m_tabs.placeOf(id);
	const bool closedByServer = tab->m_closedByServer;
	removeTab(*tab);
	// Private tabs have ids only the client knows; nothing is sent for them.
	if(id == CHANNEL_NPC)
		g_game.sendCloseNpcChannel();
	else if(id >= 0 && id <= 0xFFFF && !closedByServer)
		g_game.sendLeaveChannel(std::uint16_t(id));
	if(id == m_ownChannelId)
		m_ownChannelId = -1;
	// The selection stays on its tab; only when the current tab goes does the next take its place.
	if(index < m_currentIndex || (m_currentIndex != 0 && m_currentIndex == m_tabs.size()))
		--m_currentIndex;
}

void Chat::onChannelClosed(std::int32_t id)
{
	// The tab stays open so the player can read this. The flag set below keeps closeChannel from
	// sending a leave for a channel the server has already closed; openChannel clears it on a
	// rejoin.
	addMessage(id, MessageMode::ChannelManagement, 0, "", 0,
		"The channel has been closed. You need to re-join the channel if you get invited.", std::time(nullptr));
	if(Channel* tab = findChannel(id))
		tab->m_closedByServer = true;
}

Channel* Chat::findChannel(std::int32_t id)
{
	return m_tabs.find(id);
}

// Tabs of one title are found in tab order: the first answers, and the next once it closes.
Channel* Chat::findPrivateChannel(const std::string& name)
{
	auto [entry, end] = m_privateIds.equal_range(name);
	// The size stands for no match. The smallest place is sought because the index does not hold
	// equal names in tab order.
	std::size_t first = m_tabs.size();
	for(; entry != end; ++entry)
		first = std::min(first, m_tabs.placeOf(entry->second));
	return first < m_tabs.size() ? &m_tabs[first] : nullptr;
}

void Chat::forgetPrivateName(const std::string& name, std::int32_t id)
{
	// Several tabs can share a name, so only the entry with this id is erased; erasing by name
	// would lose the others. The loop must end there, as the erased iterator cannot be advanced.
	auto [entry, end] = m_privateIds.equal_range(name);
	for(; entry != end; ++entry)
		if(entry->second == id)
		{
			m_privateIds.erase(entry);
			return;
		}
}

Channel* Chat::getCurrentChannel()
{
	// An index past the end falls back to the first tab. With no tabs the answer is null.
	if(m_currentIndex >= m_tabs.size())
		m_currentIndex = 0;
	return m_tabs.empty() ? nullptr : &m_tabs[m_currentIndex];
}

void Chat::selectChannelById(std::int32_t id)
{
	const std::size_t index = m_tabs.placeOf(id);
	// An id without a tab leaves the selection alone.
	if(index != m_tabs.size())
		m_currentIndex = index;
}

void Chat::selectNextChannel()
{
	if(m_tabs.empty())
		return;
	if(++m_currentIndex >= m_tabs.size())
		m_currentIndex = 0;
}

void Chat::selectPreviousChannel()
{
	if(m_tabs.empty())
		return;
	// Stepping back from the first tab wraps to the last; setting the index to the size first
	// keeps the unsigned decrement from going below 0.
	if(m_currentIndex == 0 || m_currentIndex > m_tabs.size())
		m_currentIndex = m_tabs.size();
	--m_currentIndex;
}

std::int32_t Chat::getHelpChannelId() const
{
	// Tested from the newest version down, so each lower bound only sees versions the earlier
	// tests let through.
	const std::uint32_t version = g_clientVersion;
	if(version > 870)
		return 7;
	if(version == 870)
		return 6;
	if(version >= 840)
		return 9;
	if(version >= 790)
		return 8;
	return 7;
}

void Chat::toggleServerMessages(std::int32_t id)
{
	// Only open tabs may enter this set: addMessage uses the tab of each id in it without a null
	// check. removeTab and removeAllChannels keep that true by erasing ids along with their tabs.
	if(m_serverMessageTabs.erase(id) == 0 && findChannel(id))
		m_serverMessageTabs.insert(id);
}

void Chat::flashIgnoreButton()
{
	m_ignoreFlashUntil = g_tickStamp + FLASH_MILLISECONDS;
}

void Chat::addMessage(std::int32_t channelId, MessageMode mode, std::uint32_t statementId, const std::string& speaker,
	std::uint16_t, const std::string& text, std::time_t time)
{
	const ModeLook look = lookOf(mode);
	if(!look.shown)
		return;
	// The NPC tab is opened by its first visible message. A message for any other channel without
	// a tab is dropped.
	if(channelId == CHANNEL_NPC && !findChannel(CHANNEL_NPC))
	{
		openChannel(CHANNEL_NPC, "NPCs", false, true);
		selectChannelById(CHANNEL_NPC);
	}
	// Marks the tab as flashing for a second and unread, whether or not it is the one shown.
	auto deliver = [&](Channel& tab) {
		tab.m_console->addMessage(std::int32_t(statementId), time, speaker, 0, text, look.red, look.green, look.blue,
			look.kind);
		tab.m_flashUntil = g_tickStamp + FLASH_MILLISECONDS;
		tab.m_unread = true;
	};
	if(Channel* tab = findChannel(channelId))
		deliver(*tab);
	// Copies are made of server log messages only. The loop below leaves out the log's own tab,
	// which already has the message.
	if(channelId != CHANNEL_SERVER_LOG)
		return;
	// Every tab that shows server messages gets a copy.
	for(std::int32_t id : m_serverMessageTabs)
		if(id != CHANNEL_SERVER_LOG)
			deliver(*findChannel(id));
}
