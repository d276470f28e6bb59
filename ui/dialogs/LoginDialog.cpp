#include "ui/dialogs/LoginDialog.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/PlatformHelpers.h"
#include "foundation/SecretWipe.h"
#include "foundation/ShownPath.h"
#include "game/GameFeature.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "net/LoginPacket.h"
#include "net/WebLogin.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/MessageWindow.h"
#include "world/GameDataLoading.h"

#include <optional>

namespace
{
const std::int32_t ACCOUNT_BOX = 3000;
const std::int32_t PASSWORD_BOX = 3001;

enum LoginDialogEvent : std::uint32_t
{
	EVENT_CANCEL = 1000,
	EVENT_OK = 1001,
	EVENT_CREATE_ACCOUNT = 1002
};

struct AccountField
{
	const char* m_label;
	std::int32_t m_maxLength;
	bool m_digitsOnly;
};

AccountField accountField()
{
	if(hasFeature(FeatureEmailLogin))
		return {"Email:", 80, false};
	if(hasFeature(FeatureAccountName))
		return {"Account Name:", 30, false};
	return {"Account Number:", 10, true};
}

const char* const CONNECTING_TITLE = "Connecting";
const char* const LOADING_TEXT = "The game data is being loaded. Please wait.";

void reportMissingFile(const std::string& path)
{
	showMessage("Quellmark Client - Error", "Cannot open file '" + shownPath(path) + "'.\n\nPlease re-install the program.",
		DialogOwner::Program);
}

// What the player typed, while the login waits for the data files.
struct WaitingLogin
{
	std::string m_account;
	std::string m_password;
};
std::optional<WaitingLogin> g_waiting;

void forgetWaitingLogin()
{
	if(g_waiting)
		wipeSecret(g_waiting->m_password);
	g_waiting.reset();
}

void logIn(const std::string& account, const std::string& password)
{
	g_engine.setAccountName(account);
	g_engine.setPassword(password);
	showConnectingNotice("Your character list is being loaded. Please wait.");
	// Only a web address selects the web login; a host such as "httpbin.local" is a plain host.
	if(isWebLoginHost(g_engine.getLoginHost()))
		startWebLogin();
	else
		g_engine.connect(false);
}

// The sprites and thing types are read on the first login, not at start-up, on a thread of their
// own; the login goes on once they are loaded, unless the player stopped waiting for it (the
// notice's Ok, or a message that replaced it). A file that could not be read is named to a player
// still waiting; what was loaded before the failure stays loaded.
void onDataLoaded(GameDataLoading::Outcome outcome, const std::string& failedPath)
{
	const bool waiting = g_waiting && isMessageShown(CONNECTING_TITLE, LOADING_TEXT);
	if(waiting && outcome == GameDataLoading::Outcome::LOADED)
		logIn(g_waiting->m_account, g_waiting->m_password);
	else if(waiting && outcome == GameDataLoading::Outcome::FAILED)
		reportMissingFile(failedPath);
	forgetWaitingLogin();
}

void confirm(GUI_Window* window)
{
	g_engine.closeDialog(window);
	auto* account = window->findChildAs<GUI_TextBox>(ACCOUNT_BOX);
	auto* password = window->findChildAs<GUI_TextBox>(PASSWORD_BOX);
	WaitingLogin typed{account ? account->getText() : g_engine.getAccountName(),
		password ? password->getText() : g_engine.getPassword()};
	if(!credentialsFitLogin(typed.m_account, typed.m_password))
	{
		wipeSecret(typed.m_password);
		showMessage("Sorry",
			"The account or password holds a letter that\n"
			"this client cannot send to the server.\n"
			"Nothing was sent.",
			DialogOwner::Program);
		return;
	}
	if(GameDataLoading::isLoaded())
	{
		logIn(typed.m_account, typed.m_password);
		wipeSecret(typed.m_password);
		return;
	}
	// A read of other files dropped here forgets the login that waited for it.
	GameDataLoading::load(onDataLoaded);
	forgetWaitingLogin();
	g_waiting = std::move(typed);
	showConnectingNotice(LOADING_TEXT);
}
}

void openLoginDialog()
{
	if(g_engine.findDialog(LOGIN_DIALOG_TYPE))
		return;
	const AccountField field = accountField();
	auto* window = new GUI_Window(Rect(0, 0, 236, 176), "Enter Game", LOGIN_DIALOG_TYPE, DialogOwner::Program);
	window->addChild(dialogLabel(18, 36, field.m_label));
	window->addChild(dialogLabel(18, 65, "Password:"));
	window->addChild(dialogLabel(18, 90, "If you don't have\nan account yet:"));
	// The two boxes keep what the player typed, every letter: the web login sends it as typed, and
	// the other logins refuse what they cannot send.
	GUI_TextBox* account = dialogTextBox(Rect(132, 32, 86, 16), "", ACCOUNT_BOX, field.m_maxLength);
	account->setTextForm(TextForm::UTF8);
	account->setDigitsOnly(field.m_digitsOnly);
	window->addChild(account);
	GUI_TextBox* password = dialogTextBox(Rect(132, 61, 86, 16), "", PASSWORD_BOX, 30);
	password->setTextForm(TextForm::UTF8);
	password->setMaskChar('*');
	window->addChild(password);
	window->addChild(dialogButton(Rect(132, 94, 86, 20), "Create Account", 0, onLoginDialog, EVENT_CREATE_ACCOUNT));
	addOkCancelFooter(*window, EVENT_CANCEL, EVENT_OK, onLoginDialog);
	g_engine.showDialog(window, false);
}

void onLoginDialog(std::uint32_t eventId, std::int32_t)
{
	if(eventId == EVENT_CREATE_ACCOUNT)
	{
		openUrl(operatorPage("register.php"));
		return;
	}
	GUI_Window* current = handleCloseEvent(LOGIN_DIALOG_TYPE, eventId, EVENT_CANCEL);
	if(current && eventId == EVENT_OK)
		confirm(current);
}
