#pragma once

#include "foundation/Rect.h"
#include "foundation/SeededHash.h"
#include "foundation/TickStamp.h"
#include "game/ChatTabs.h"
#include "game/MessageMode.h"

#include <SDL.h>
#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class GUI_TextBox;
struct ConsoleMessage;

// The chat area below the game view: the tabs with their consoles, where every text lands, and
// the input line with what typed lines send.
//
// [SECTION] Tab list and message routing  Chat.cpp
// [SECTION] Input line and its commands   ChatInput.cpp
// [SECTION] Layout, drawing and the mouse ChatArea.cpp
// [SECTION] Context menus and dialogs     ChatMenus.cpp
class Chat
{
public:
	Chat();
	~Chat();
	Chat(Chat&&) noexcept;
	Chat& operator=(Chat&&) noexcept;

	// The tab list.
	void resetChannels();
	// An id that is open keeps its tab where it stands, with its text, under the new title.
	void openChannel(std::int32_t id, const std::string& name, bool isPrivate, bool closable);
	void openPrivateChannel(const std::string& name);
	// Removes the tab when the player may close it.
	void closeChannel(std::int32_t id);
	void onChannelClosed(std::int32_t id);
	// Also forgets what the tabs' menus, buttons and the own channel were bound to.
	void removeAllChannels();
	Channel* findChannel(std::int32_t id);
	Channel* findPrivateChannel(const std::string& name);
	// Null while no tab is open.
	Channel* getCurrentChannel();
	void selectChannelById(std::int32_t id);
	void selectNextChannel();
	void selectPreviousChannel();
	const ChatTabs& getChannels() const { return m_tabs; }
	// -1 when the player has no private channel.
	std::int32_t getOwnChannelId() const { return m_ownChannelId; }
	void setOwnChannelId(std::int32_t id) { m_ownChannelId = id; }
	std::int32_t getHelpChannelId() const;
	// Whether the tab also shows the Server Log's texts; starts false for a new tab.
	bool showsServerMessages(std::int32_t id) const { return m_serverMessageTabs.count(id) != 0; }
	void toggleServerMessages(std::int32_t id);
	void flashIgnoreButton();
	TickStamp getIgnoreFlashUntil() const { return m_ignoreFlashUntil; }

	// The single entry of every text into a tab; the level is not shown.
	void addMessage(std::int32_t channelId, MessageMode mode, std::uint32_t statementId, const std::string& speaker,
		std::uint16_t level, const std::string& text, std::time_t time);

	// The input line.
	void sendInputLine();
	// -1 an older line, +1 a newer one.
	void browseInputHistory(std::int32_t step);
	void setInputText(const std::string& text);
	const std::string& getInputText() const;
	const std::deque<std::string>& getHistory() const { return m_history; }
	void onKeyDown(const SDL_KeyboardEvent& event);
	void onKeyUp(const SDL_KeyboardEvent& event);
	void onTextInput(const char* text);
	// 0 normal, 1 loud, 2 quiet: the speaking volume of the next line.
	void setVolume(std::uint8_t volume) { m_volume = volume; }
	std::uint8_t getVolume() const { return m_volume; }
	// Whether letter keys walk (the W/A/S/D mode) instead of typing.
	bool isWasdMode() const { return m_wasdMode; }
	void setWasdMode(bool on) { m_wasdMode = on; }

	void onLButtonDown(const Rect& console, std::int32_t x, std::int32_t y);
	void onLButtonUp(const Rect& console, std::int32_t x, std::int32_t y);
	void onRButtonDown(const Rect& console, std::int32_t x, std::int32_t y);
	void onRButtonUp(const Rect& console, std::int32_t x, std::int32_t y);
	void onMouseMove(const Rect& console, std::int32_t x, std::int32_t y);
	void onMouseWheel(const Rect& console, std::int32_t x, std::int32_t y, bool up);
	// Ends a press without a release (GUI_Element::cancelPress): a drag of the area's top border,
	// a pressed button, a right press that would open a menu, a selection in the input line or in
	// any tab's console (the tab may have changed meanwhile).
	void cancelPress();

	// The area's frame, tab bar, the current channel's console and the input line.
	void render(const Rect& area);
	// (hidden, fit): how many tabs find no room and how many fit into an area of that width.
	std::pair<std::size_t, std::size_t> getTabRange(std::int32_t width);
	GUI_TextBox& getInputBox() { return *m_inputBox; }
	std::size_t getTabScrollOffset() const { return m_tabScrollOffset; }
	// What a chosen entry of the chat's menus or a button of its invite and exclude dialogs does.
	void onMenuEvent(std::uint32_t eventId);
	// Appends the tab's text to "<name>.txt" in the program folder, else the preference folder.
	void saveChannel(const Channel& channel);
	// The buttons of the tab bar, in the order a release looks for the pressed one.
	enum Button : std::uint8_t
	{
		BUTTON_IGNORE_LIST,
		BUTTON_CHANNEL_LIST,
		BUTTON_SERVER_MESSAGES,
		BUTTON_CLOSE_TAB,
		BUTTON_VOLUME,
		BUTTON_RIGHT_ARROW,
		BUTTON_LEFT_ARROW,
		BUTTON_COUNT
	};
	// 0 idle, 1 pressed with the pointer over it, 2 pressed with the pointer away.
	std::uint8_t getButtonState(Button button) const { return m_buttonStates[button]; }

private:
	// The prefix of a typed line may change the mode, the receiver, the channel and the text; it
	// may also leave text for the next line in the input line.
	void applyPrefix(std::string& text, MessageMode& mode, std::string& receiver, std::int32_t& channelId,
		const Channel& channel);
	void rememberLine(const std::string& line);
	bool isButtonShown(Button button, const Channel& current, std::size_t hidden) const;
	void drawFrame(const Rect& area) const;
	void drawTabs(const Rect& area, std::size_t fit);
	void drawArrow(const Rect& area, Button arrow, std::size_t first, std::size_t end) const;
	void drawButtons(const Rect& area, const Channel& current) const;
	Rect getWasdBox(const Rect& area) const;
	// The tab under the point among those drawn in the tab strip, or the number of tabs.
	std::size_t tabAt(const Rect& area, std::int32_t x, std::int32_t y);
	void openTabMenu(std::int32_t x, std::int32_t y, const Channel& tab);
	void openInputMenu(std::int32_t x, std::int32_t y);
	void openMessageMenu(std::int32_t x, std::int32_t y, const Channel& current);
	void removeTab(const Channel& tab);
	// Takes the one entry of the tab out of the index of private titles.
	void forgetPrivateName(const std::string& name, std::int32_t id);
	// Past MAX_CHAT_TABS a tab makes way before a new one opens.
	void makeRoomForTab();
	void markPrivateId(std::int32_t id, bool inUse);
	// CHANNEL_NOWHERE when every private id is in use.
	std::int32_t smallestFreePrivateId() const;

	static const std::int32_t NO_HISTORY_LINE = INT32_MIN;

	std::deque<std::string> m_history;
	ChatTabs m_tabs;
	// A server may open thousands of private tabs and name each in a message: the id of each by its
	// title. Titles need not differ: a tab may be opened by id under any title.
	std::unordered_multimap<std::string, std::int32_t, SeededHash> m_privateIds;
	// The tabs that also show the Server Log's texts, so that a Server Log text visits only them.
	std::set<std::int32_t> m_serverMessageTabs;
	// One bit per private id, set while a tab has it: the smallest free id is found a word at a
	// time, not by asking for each id in turn.
	std::array<std::uint64_t, (LAST_PRIVATE_CHANNEL - FIRST_PRIVATE_CHANNEL) / 64 + 1> m_privateIdsInUse{};
	std::unique_ptr<GUI_TextBox> m_inputBox;
	std::uint64_t m_currentIndex = 0;
	std::uint64_t m_tabScrollOffset = 0;
	std::int32_t m_resizeOffset = 0;
	std::int32_t m_historyCursor = NO_HISTORY_LINE;
	std::int32_t m_ownChannelId = -1;
	// The tabs the held close button and the last tab or message menu are for: the selection can
	// move on before the release or the chosen entry arrives.
	std::int32_t m_closeTabId = CHANNEL_NOWHERE;
	std::int32_t m_menuTabId = CHANNEL_NOWHERE;
	// The tab whose console took the held left press: the tab may change under a selection drag.
	std::int32_t m_pressedConsoleTabId = CHANNEL_NOWHERE;
	TickStamp m_ignoreFlashUntil = 0;
	std::uint8_t m_buttonStates[BUTTON_COUNT] = {};
	std::uint8_t m_volume = 0;
	bool m_wasdMode = false;
	bool m_wasdLabelShown = true;
	bool m_resizing = false;
	bool m_rightPressInside = false;
	// The ceiling of the tabs is told once until the tabs are reset.
	bool m_tabCeilingReported = false;
};

extern Chat g_chat;
// The console message the player last right-clicked in the chat.
extern ConsoleMessage g_chatMenuMessage;
