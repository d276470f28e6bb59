/*
 * Opens the chat's context menus on a right click and carries out what is chosen in them. Opening
 * a tab or message menu stores the tab's id, and a message menu also a copy of the message;
 * onMenuEvent later works from these, since tabs and texts may have changed by then. The name
 * dialogs report through the same handler, so menu entries and dialog buttons end up in one
 * switch. Saving a tab builds the text at once but hands the writing over as a job that reports
 * its result afterwards.
 */
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/FileWriting.h"
#include "foundation/PlatformHelpers.h"
#include "foundation/ShownPath.h"
#include "foundation/PlayerFileWrites.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utf8.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "game/IgnoreList.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Console.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/FileNotice.h"
#include "ui/panels/VipList.h"

namespace
{
// All menus and both name dialogs share one handler that sees only the number, so each value must
// be unique among them.
enum MenuEvent : std::uint32_t
{
	MESSAGE_COPY = 1000,
	MESSAGE_COPY_NAME = 1001,
	MESSAGE_COPY_MESSAGE = 1002,
	MESSAGE_SELECT_ALL = 1003,
	MESSAGE_TO = 1004,
	MESSAGE_INVITE = 1005,
	MESSAGE_EXCLUDE = 1006,
	MESSAGE_ADD_VIP = 1007,
	MESSAGE_IGNORE = 1008,
	INVITE_CANCEL = 1500,
	INVITE_ADD = 1501,
	INPUT_CUT = 2000,
	INPUT_COPY = 2001,
	INPUT_PASTE = 2002,
	INPUT_DELETE = 2003,
	INPUT_SELECT_ALL = 2004,
	EXCLUDE_CANCEL = 2500,
	EXCLUDE_ADD = 2501,
	TAB_INVITE = 3000,
	TAB_EXCLUDE = 3001,
	TAB_CLOSE = 3002,
	TAB_SERVER_MESSAGES = 3003,
	TAB_SAVE = 3004,
	TAB_CLEAR = 3005,
};

// A widget id for finding the text box inside the dialog. It equals TAB_INVITE, but it is not
// passed to the handler as an event.
const std::int32_t NAME_FIELD = 3000;
// Counted in characters of the title before the conversion to UTF-8, which can make the name
// longer in bytes.
const std::size_t MAX_FILE_NAME = 64;

// The handler is a plain function without an object, so it goes through the global chat.
void onChatMenu(std::uint32_t eventId, std::int32_t)
{
	g_chat.onMenuEvent(eventId);
}

// Makes a menu entry do what its shortcut does, by giving the element a key press it handles
// itself. No release follows.
void pressKey(GUI_Element& element, SDL_Keycode key, std::uint16_t modifiers)
{
	SDL_KeyboardEvent event;
	// Clears the fields that are not set below, which would otherwise hold random values.
	SDL_zero(event);
	event.type = SDL_KEYDOWN;
	event.state = SDL_PRESSED;
	event.keysym.sym = key;
	event.keysym.mod = modifiers;
	element.onKeyDown(event);
}

// The name-entry dialog that invites a player to, or excludes one from, the own channel.
void openNameDialog(bool invite)
{
	const std::int32_t type = invite ? INVITE_DIALOG_TYPE : EXCLUDE_DIALOG_TYPE;
	// One dialog of each type at a time: choosing the entry again leaves the open one, and the
	// name typed into it, alone.
	if(g_engine.findDialog(type))
		return;
	auto* window = new GUI_Window(Rect(0, 0, 262, 124),
		invite ? "Invite player to private chat channel" : "Exclude player from private chat channel",
		type, DialogOwner::Game);
	window->addChild(dialogLabel(18, 34, "Please enter a character name:"));
	window->addChild(dialogTextBox(Rect(18, 47, 225, 16), "", NAME_FIELD, 32));
	addOkCancelFooter(*window, invite ? INVITE_CANCEL : EXCLUDE_CANCEL, invite ? INVITE_ADD : EXCLUDE_ADD, onChatMenu,
		"Add");
	g_engine.showDialog(window, false);
}

// Closes the top dialog when it has the type; returns the name typed into it.
bool closeNameDialog(std::int32_t type, std::string* name)
{
	// False means that the dialog on top is not of this type; the callers then send nothing.
	GUI_Window* dialog = currentDialogOfType(type);
	if(!dialog)
		return false;
	// Read before closing, because the field belongs to the dialog.
	if(name)
		if(auto* field = dialog->findChildAs<GUI_TextBox>(NAME_FIELD))
			*name = field->getText();
	g_engine.closeDialog(dialog);
	return true;
}

// The tab's title comes from the server: only one harmless file-name component is made of it, in
// the UTF-8 the system names files in, as the title is the game's Latin-1.
std::string safeFileName(const std::string& name)
{
	std::string safe = name.substr(0, MAX_FILE_NAME);
	for(char& c : safe)
	{
		// Compared as unsigned: where char is signed, an accented letter such as 0xE4 would be
		// negative, count as below 32 and be replaced.
		const std::uint8_t byte = std::uint8_t(c);
		if(byte < 32 || byte == 127 || c == '/' || c == '\\' || c == ':')
			c = '_';
	}
	// A title like "../a" has become ".._a" by now and ends as "_._a", so the name cannot start
	// with a dot.
	if(!safe.empty() && safe[0] == '.')
		safe[0] = '_';
	// Converted last, so the loop above sees one byte for each character of the title.
	return safe.empty() ? "channel" : utf8FromLatin1(safe);
}

// Why a tab was not saved, in the words of the status line.
std::string saveFailure(FileWrite result)
{
	// Each text follows directly after the quoted path, hence the leading space or colon.
	if(result == FileWrite::NOT_OPENED)
		return " access denied.";
	if(result == FileWrite::NOT_WRITTEN)
		return " write error.";
	return ": it " + unwrittenReason(result) + ".";
}

// Told once the save is done: the player may have left the game meanwhile.
void tellSaved(const std::string& name, const std::string& path, FileWrite result)
{
	if(result == FileWrite::WRITTEN)
		g_game.showTextMessage(MessageMode::Event, "Channel " + name + " appended to '" + shownPath(path) + "'.");
	else
		tellOfFile("Chat", "Failed to save channel '" + shownPath(path) + "'" + saveFailure(result));
}
}

// Notes that the press began inside the area; without that note the release opens no menu.
void Chat::onRButtonDown(const Rect& area, std::int32_t x, std::int32_t y)
{
	Channel* current = getCurrentChannel();
	if(!current || !area.contains(x, y))
		return;
	m_rightPressInside = true;
	if(m_inputBox->containsPoint(x, y))
		m_inputBox->onRButtonDown(x, y);
	else if(current->m_console->containsPoint(x, y))
		current->m_console->onRButtonDown(x, y);
}

void Chat::onRButtonUp(const Rect& area, std::int32_t x, std::int32_t y)
{
	Channel* current = getCurrentChannel();
	if(!current)
		return;
	// Both are told of the release before any check, so neither is left in a pressed state when
	// the press began elsewhere.
	m_inputBox->onRButtonUp(x, y);
	current->m_console->onRButtonUp(x, y);
	if(!m_rightPressInside)
		return;
	m_rightPressInside = false;
	const std::size_t tab = tabAt(area, x, y);
	if(tab < m_tabs.size())
	{
		// A right click also selects the tab, so its menu stands over the tab being shown.
		m_currentIndex = tab;
		openTabMenu(x, y, m_tabs[tab]);
	}
	else if(!Rect(area.x + 43, area.y + 5, area.w - 125, 18).contains(x, y))
	{
		if(m_inputBox->containsPoint(x, y))
			openInputMenu(x, y);
		else if(current->m_console->containsPoint(x, y))
			openMessageMenu(x, y, *current);
	}
}

// Inviting and excluding are offered only on the player's own channel, closing and server messages
// only on closable tabs.
void Chat::openTabMenu(std::int32_t x, std::int32_t y, const Channel& tab)
{
	m_menuTabId = tab.m_id;
	auto* menu = new GUI_ContextMenu();
	menu->setHandler(onChatMenu);
	if(tab.m_id == m_ownChannelId)
	{
		menu->addEntry(CONTEXT_MENU_PLAIN, TAB_INVITE, "Invite player", "");
		menu->addEntry(CONTEXT_MENU_PLAIN | CONTEXT_MENU_SEPARATOR_AFTER, TAB_EXCLUDE, "Exclude player", "");
	}
	if(tab.m_closable)
	{
		menu->addEntry(CONTEXT_MENU_PLAIN, TAB_CLOSE, "Close", "");
		menu->addEntry(CONTEXT_MENU_PLAIN | CONTEXT_MENU_SEPARATOR_AFTER, TAB_SERVER_MESSAGES,
			showsServerMessages(tab.m_id) ? "Hide server messages" : "Show server messages", "");
	}
	menu->addEntry(CONTEXT_MENU_PLAIN, TAB_SAVE, "Save Window", "");
	menu->addEntry(CONTEXT_MENU_PLAIN, TAB_CLEAR, "Clear Window", "");
	g_engine.openContextMenu(menu, x, y);
}

// Cut, Copy and Delete need a selection and Select All needs text, while Paste is offered
// regardless.
void Chat::openInputMenu(std::int32_t x, std::int32_t y)
{
	auto* menu = new GUI_ContextMenu();
	menu->setHandler(onChatMenu);
	const bool selection = m_inputBox->hasSelection();
	if(selection)
	{
		menu->addEntry(CONTEXT_MENU_PLAIN, INPUT_CUT, "Cut", "");
		menu->addEntry(CONTEXT_MENU_PLAIN, INPUT_COPY, "Copy", "");
	}
	menu->addEntry(CONTEXT_MENU_PLAIN | CONTEXT_MENU_SEPARATOR_AFTER, INPUT_PASTE, "Paste", "");
	if(selection)
		menu->addEntry(CONTEXT_MENU_PLAIN | CONTEXT_MENU_SEPARATOR_AFTER, INPUT_DELETE, "Delete", "");
	if(!m_inputBox->getText().empty())
		menu->addEntry(CONTEXT_MENU_PLAIN, INPUT_SELECT_ALL, "Select All", "");
	g_engine.openContextMenu(menu, x, y);
}

void Chat::openMessageMenu(std::int32_t x, std::int32_t y, const Channel& current)
{
	const ConsoleMessage* message = current.m_console->messageAt(x, y);
	// A click beside the messages opens nothing and leaves the stored message and tab as they
	// were.
	if(!message)
		return;
	// Copied, as the console may drop or move its messages while the menu is open. The speaker
	// below refers to the copy for the same reason.
	g_chatMenuMessage = *message;
	m_menuTabId = current.m_id;
	const std::string& speaker = g_chatMenuMessage.m_speaker;
	auto* menu = new GUI_ContextMenu();
	menu->setHandler(onChatMenu);
	// Entries that act on a player are left out for texts without a speaker and for the player's
	// own lines. Copy Name further down is still offered for the latter.
	if(!speaker.empty() && speaker != g_game.getPlayerName())
	{
		// The speaker's name is only ever an argument, never the format.
		if(current.m_id != CHANNEL_NPC && !current.m_private)
			menu->addEntry(CONTEXT_MENU_PLAIN, MESSAGE_TO, "Message to " + speaker, "");
		if(m_ownChannelId != -1)
		{
			menu->addEntry(CONTEXT_MENU_PLAIN, MESSAGE_INVITE, "Invite to private chat", "");
			menu->addEntry(CONTEXT_MENU_PLAIN, MESSAGE_EXCLUDE, "Exclude from private chat", "");
		}
		if(!isVip(speaker))
			menu->addEntry(CONTEXT_MENU_PLAIN, MESSAGE_ADD_VIP, "Add to VIP list", "");
		if(!isWhiteListed(speaker))
			menu->addEntry(CONTEXT_MENU_PLAIN, MESSAGE_IGNORE, (isIgnored(speaker) ? "Unignore " : "Ignore ") + speaker,
				"");
		menu->addSeparator();
	}
	if(current.m_console->hasSelection())
		menu->addEntry(CONTEXT_MENU_PLAIN, MESSAGE_COPY, "Copy", "");
	if(!speaker.empty())
		menu->addEntry(CONTEXT_MENU_PLAIN, MESSAGE_COPY_NAME, "Copy Name", "");
	menu->addEntry(CONTEXT_MENU_PLAIN | CONTEXT_MENU_SEPARATOR_AFTER, MESSAGE_COPY_MESSAGE, "Copy Message", "");
	menu->addEntry(CONTEXT_MENU_PLAIN, MESSAGE_SELECT_ALL, "Select all", "");
	g_engine.openContextMenu(menu, x, y);
}

void Chat::onMenuEvent(std::uint32_t eventId)
{
	const std::string& speaker = g_chatMenuMessage.m_speaker;
	// Looked up again by id, so it is null when the tab was closed while the menu was open; the
	// cases that use it check for that.
	Channel* menuTab = findChannel(m_menuTabId);
	std::string name;
	switch(eventId)
	{
		case MESSAGE_COPY:
			if(menuTab)
				pressKey(*menuTab->m_console, SDLK_c, KMOD_CTRL);
			break;
		case MESSAGE_COPY_NAME:
			if(!speaker.empty())
				setClipboardTextLatin1(speaker.c_str());
			break;
		case MESSAGE_COPY_MESSAGE:
		{
			// With the speaker "Bob", the text "hi" and the time "12:30" this copies "12:30 Bob:
			// hi", or "Bob: hi" when time stamps are off.
			std::string text = speaker.empty() ? g_chatMenuMessage.m_text : speaker + ": " + g_chatMenuMessage.m_text;
			if(g_engine.getTimeStamps())
				text = g_chatMenuMessage.m_time + " " + text;
			// The shared format buffer holds at most 4095 characters.
			text = stripColorCodes(text.substr(0, 4095));
			setClipboardTextLatin1(text.c_str());
			break;
		}
		case MESSAGE_SELECT_ALL:
			if(menuTab)
				menuTab->m_console->selectAll();
			break;
		case MESSAGE_TO:
			if(!speaker.empty())
				g_game.sendOpenPrivateChannel(speaker);
			break;
		case MESSAGE_INVITE:
			if(!speaker.empty())
				g_game.sendInviteToChannel(speaker, m_ownChannelId);
			break;
		case MESSAGE_EXCLUDE:
			if(!speaker.empty())
				g_game.sendExcludeFromChannel(speaker, m_ownChannelId);
			break;
		case MESSAGE_ADD_VIP:
			if(!speaker.empty())
				g_game.sendAddVip(speaker);
			break;
		case MESSAGE_IGNORE:
			if(!speaker.empty())
				toggleIgnore(speaker);
			break;
		case INVITE_CANCEL:
			closeNameDialog(INVITE_DIALOG_TYPE, nullptr);
			break;
		case INVITE_ADD:
			// The name goes to the channel that is the player's own at this moment, not the one
			// from when the dialog was opened.
			if(closeNameDialog(INVITE_DIALOG_TYPE, &name))
				g_game.sendInviteToChannel(name, m_ownChannelId);
			break;
		case EXCLUDE_CANCEL:
			closeNameDialog(EXCLUDE_DIALOG_TYPE, nullptr);
			break;
		case EXCLUDE_ADD:
			if(closeNameDialog(EXCLUDE_DIALOG_TYPE, &name))
				g_game.sendExcludeFromChannel(name, m_ownChannelId);
			break;
		case INPUT_CUT:
			pressKey(*m_inputBox, SDLK_x, KMOD_CTRL);
			break;
		case INPUT_COPY:
			pressKey(*m_inputBox, SDLK_c, KMOD_CTRL);
			break;
		case INPUT_PASTE:
			pressKey(*m_inputBox, SDLK_v, KMOD_CTRL);
			break;
		case INPUT_DELETE:
			pressKey(*m_inputBox, SDLK_DELETE, 0);
			break;
		case INPUT_SELECT_ALL:
			// Checked again, since the text may have changed after the menu was built.
			if(!m_inputBox->getText().empty())
				m_inputBox->selectAll();
			break;
		case TAB_INVITE:
		case TAB_EXCLUDE:
			// Only opens the dialog; the request is sent when its Add button comes back as
			// INVITE_ADD or EXCLUDE_ADD.
			openNameDialog(eventId == TAB_INVITE);
			break;
		case TAB_CLOSE:
			closeChannel(m_menuTabId);
			break;
		case TAB_SERVER_MESSAGES:
			if(menuTab)
				toggleServerMessages(menuTab->m_id);
			break;
		case TAB_SAVE:
			if(menuTab)
				saveChannel(*menuTab);
			break;
		case TAB_CLEAR:
			if(menuTab)
				menuTab->m_console->clear();
			break;
		default:
			break;
	}
}

// The text is taken from the console before the job is handed over, so later messages or closing
// the tab do not change what is saved.
void Chat::saveChannel(const Channel& channel)
{
	std::string text = channel.m_console->getText();
	replaceAll(text, "\n", "\r\n");
	const std::string fileName = safeFileName(channel.m_name) + ".txt";
	const std::string name = channel.m_name;
	std::string saved = "\r\nChannel " + name + " saved at " + formatTime("%a %b %e %T %Y", std::time(nullptr)) +
		"\r\n" + text + "\r\n";
	std::string path = g_programFolder + fileName;
	std::string otherPath = g_preferencePath + fileName;
	// Taken before the job's capture moves the text away; afterwards the size would no longer be
	// that of the text.
	const std::size_t bytes = saved.size();
	PlayerFileWrites::handOver({path,
		[name, path, otherPath, saved = std::move(saved)]() mutable {
			FileWrite result = appendToFile(path, saved);
			// Only a failure other than NOT_WRITTEN leads to the preference folder. The path is
			// replaced as well, so the player is told of the file that was really tried last.
			if(result != FileWrite::WRITTEN && result != FileWrite::NOT_WRITTEN)
			{
				path = otherPath;
				result = appendToFile(path, saved);
			}
			// The notice is returned instead of shown here, so it is told after the write and not
			// from within it.
			return PlayerFileWrites::Tell([name, path, result] { tellSaved(name, path, result); });
		},
		[name, path](const std::string&) { tellSaved(name, path, FileWrite::NOT_WRITTEN); }, bytes});
}
