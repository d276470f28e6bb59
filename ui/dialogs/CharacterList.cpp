#include "ui/dialogs/CharacterList.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_CharacterView.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_Separator.h"
#include "gui/GUI_Window.h"
#include "net/ProtocolGame.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/MessageWindow.h"

#include <cstdio>

namespace
{
const std::int32_t LIST_ELEMENT = 3000;
const std::uint32_t RECONNECT_WINDOW_MS = 5000;
const std::uint32_t DOUBLE_CLICK_MS = 500;

enum CharacterListEvent : std::uint32_t
{
	EVENT_CANCEL = 1000,
	EVENT_OK = 1001,
	EVENT_LIST = 3000
};

bool g_autoEnterPending = false;
TickStamp g_autoEnterDeadline = 0;
TickStamp g_lastListEvent = 0;
// The last press report came soon after the previous report on the same row, so the release that
// the list reports next finishes a double click.
bool g_doubleClickPending = false;

// The account status line: frozen and suspended accounts in red, else the kind of premium.
GUI_Label* statusLine(std::int32_t y)
{
	const std::uint8_t status = g_engine.getAccountStatus();
	if(status == 1 || status == 2)
		return new GUI_Label(Rect(18, y, 0, 0), status == 1 ? "Frozen Account" : "Suspended Account", 0, 248, 96, 96);
	if(!g_engine.isPremium())
		return dialogLabel(18, y, "Premium Account");
	const std::int32_t days = g_engine.getPremiumDays();
	if(days == -1)
		return dialogLabel(18, y, "Gratis Premium Account");
	g_game.setPremiumAccount(true);
	const bool fewDays = days <= 5;
	std::string line = "\x0E\xFF\xD7\x0AGolden Account\x0F (";
	if(fewDays)
		line += "\x0E\xF8\x60\x60";
	char count[48];
	std::snprintf(count, sizeof(count), "%u day%s left", std::uint32_t(days), days == 1 ? "" : "s");
	line += count;
	if(fewDays)
		line += "\x0F";
	line += ")";
	return dialogLabel(18, y, line);
}

// Back at the start screen only a new login could follow, with what the player types then.
void returnToStartScreen()
{
	g_engine.closeConnection();
	g_engine.forgetAccountSecrets();
}

void confirm(GUI_Window* window)
{
	g_engine.closeDialog(window);
	// A character that cannot be played is told before anything happens: in the game the player
	// stays there. The list comes back behind the notice, its selection kept.
	if(const char* notice = unsendableNameNotice(g_engine.getSelectedCharacter()))
	{
		showMessage("Character List", notice, DialogOwner::Program);
		openCharacterList();
		return;
	}
	if(g_engine.isInGame())
	{
		g_game.sendLogout();
		setCharacterListReconnect();
		return;
	}
	// An empty list has nothing to connect to: the player goes back as with "Cancel".
	if(!g_engine.hasSelectedCharacter())
	{
		returnToStartScreen();
		return;
	}
	showConnectingNotice("Connecting to the game world. Please wait.");
	g_engine.connect(true);
	openCharacterList();
}

// The list reports every press and every Up or Down with the selected row, and the release of a
// double click with the row's complement. Only that release enters the game: arrow keys report
// their row again at either end of the list, so two of their reports in quick succession are no
// double click.
void onListEvent(GUI_Window* window, std::int32_t value)
{
	auto* list = window->findChildAs<GUI_ListBox>(LIST_ELEMENT);
	if(!list)
		return;
	if(value < 0)
	{
		const bool enter = g_doubleClickPending;
		g_doubleClickPending = false;
		if(enter)
			confirm(window);
		return;
	}
	g_doubleClickPending =
		list->getSelection() == g_engine.getSelectedCharacterIndex() && g_tickStamp - g_lastListEvent < DOUBLE_CLICK_MS;
	if(!g_doubleClickPending)
		g_engine.setSelectedCharacterIndex(list->getSelection());
	g_lastListEvent = g_tickStamp;
}
}

void setCharacterListReconnect()
{
	g_autoEnterPending = true;
	g_autoEnterDeadline = g_tickStamp + RECONNECT_WINDOW_MS;
}

void clearCharacterListReconnect()
{
	g_autoEnterPending = false;
}

void openCharacterList()
{
	closeDialogOfType(CHARACTER_LIST_DIALOG_TYPE);
	const bool details = g_engine.hasCharacterListOutfits();
	const std::int32_t shift = details ? 90 : 0;
	auto* window = new GUI_Window(Rect(0, 0, 236, 294 + shift), "Select Character",
		CHARACTER_LIST_DIALOG_TYPE, DialogOwner::Program);
	window->addChild(dialogLabel(18, 34, "Select Character:"));
	window->addChild(dialogLabel(18, 208 + shift, "Account Status:"));
	g_game.setPremiumAccount(false);
	window->addChild(statusLine(222 + shift));

	auto* list = new GUI_ListBox(Rect(18, 47, 200, 146), LIST_ELEMENT);
	for(const CharacterDetail& character : g_engine.getCharacterList())
		list->addItem(character.m_name + " (" + character.m_worldName + ")");
	list->setSelection(g_engine.getSelectedCharacterIndex());
	list->setHandler(onCharacterList, EVENT_LIST);
	list->setInteractive();
	window->addChild(list);
	if(details)
		window->addChild(new GUI_CharacterView(Rect(18, 200, 200, 82), 0));
	window->addChild(
		dialogButton(Rect(180, 265 + shift, 43, 20), "Cancel", DISMISS_ELEMENT_ID, onCharacterList, EVENT_CANCEL));
	window->addChild(dialogButton(Rect(127, 265 + shift, 43, 20), "Ok", CONFIRM_ELEMENT_ID, onCharacterList, EVENT_OK));
	window->addChild(new GUI_Separator(Rect(13, 255 + shift, 210, 2), 0));
	g_engine.showDialog(window, false);

	if(!g_autoEnterPending)
		return;
	g_autoEnterPending = false;
	if(!g_engine.isInGame() && g_tickStamp <= g_autoEnterDeadline)
	{
		SDL_KeyboardEvent enter = {};
		enter.type = SDL_KEYDOWN;
		enter.state = SDL_PRESSED;
		enter.keysym.sym = SDLK_RETURN;
		enter.keysym.scancode = SDL_SCANCODE_RETURN;
		window->onKeyDown(enter);
	}
}

void onCharacterList(std::uint32_t eventId, std::int32_t value)
{
	GUI_Window* current = currentDialogOfType(CHARACTER_LIST_DIALOG_TYPE);
	if(!current)
		return;
	switch(eventId)
	{
		case EVENT_CANCEL:
			g_engine.closeDialog(current);
			if(!g_engine.isInGame())
				returnToStartScreen();
			break;
		case EVENT_OK:
			confirm(current);
			break;
		case EVENT_LIST:
			onListEvent(current, value);
			break;
		default:
			break;
	}
}
