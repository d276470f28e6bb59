/*
 * Shows the general message box and remembers the last one built, so that callers can ask whether
 * a given message is still up. The queries compare the engine's current message dialog with the
 * remembered pointer before they look at title and text. Pressing "Ok" closes the box and, outside
 * the game, also ends the login attempt.
 */
#include "ui/dialogs/MessageWindow.h"

#include "engine/Engine.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Window.h"
#include "net/WebLogin.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/TextDialog.h"

namespace
{
const std::uint32_t MINIMUM_WIDTH = 274;
const char* const CONNECTING_TITLE = "Connecting";

// The message box this module built last, to tell a repeated message from a new one.
GUI_Window* g_shownWindow = nullptr;
// Title and text are not cleared when the box closes; they count only while g_shownWindow matches
// the dialog the engine finds.
std::string g_shownTitle;
std::string g_shownText;
}

void showMessage(const std::string& title, const std::string& text, DialogOwner owner)
{
	g_shownWindow = showTextDialog(MESSAGE_DIALOG_TYPE, title, text, MINIMUM_WIDTH, onMessage, false, owner);
	g_shownTitle = title;
	g_shownText = text;
}

void showConnectingNotice(const std::string& text)
{
	showMessage(CONNECTING_TITLE, text, DialogOwner::Program);
}

bool isConnectingNoticeShown()
{
	GUI_Window* window = g_engine.findDialog(MESSAGE_DIALOG_TYPE);
	return window && window == g_shownWindow && g_shownTitle == CONNECTING_TITLE;
}

bool isMessageShown(const std::string& title, const std::string& text)
{
	GUI_Window* window = g_engine.findDialog(MESSAGE_DIALOG_TYPE);
	return window && window == g_shownWindow && title == g_shownTitle && text == g_shownText;
}

bool showMessageOnce(const std::string& title, const std::string& text, DialogOwner owner)
{
	if(isMessageShown(title, text))
		return false;
	showMessage(title, text, owner);
	return true;
}

void onMessage(std::uint32_t eventId, std::int32_t)
{
	if(eventId != TEXT_DIALOG_OK_EVENT)
		return;
	GUI_Window* current = currentDialogOfType(MESSAGE_DIALOG_TYPE);
	if(!current)
		return;
	g_engine.closeDialog(current);
	// Only the pointer's value is compared. Forgetting it keeps a later window at the same address
	// from passing for this message.
	if(current == g_shownWindow)
		g_shownWindow = nullptr;
	if(g_engine.isInGame())
		return;
	g_engine.closeConnection();
	cleanupWebLogin();
	// Without a character list to enter from, only a new login could follow, with what the player
	// types then.
	if(!g_engine.findDialog(CHARACTER_LIST_DIALOG_TYPE))
		g_engine.forgetAccountSecrets();
}
