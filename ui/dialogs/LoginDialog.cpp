#include "ui/dialogs/LoginDialog.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/PlatformHelpers.h"
#include "foundation/ShownPath.h"
#include "game/GameFeature.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "net/WebLogin.h"
#include "render/Surface.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/MessageWindow.h"
#include "world/AppearancesFile.h"
#include "world/ClassicThingTypeFile.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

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

void reportMissingFile(const std::string& path)
{
	showMessage("Quellmark Client - Error", "Cannot open file '" + shownPath(path) + "'.\n\nPlease re-install the program.",
		DialogOwner::Program);
}

// The sprites and thing types are read on the first login, not at start-up; the asset catalog
// names the appearances file. False, after naming the file that failed, when one cannot be read.
bool loadAssets()
{
	const bool catalog = hasFeature(FeatureAssetCatalog);
	if(!g_spriteCatalog.isLoaded())
	{
		const std::string path = g_programFolder + (catalog ? "catalog-content.json" : "Data.bin");
		if(!(catalog ? g_spriteCatalog.loadCatalog(path) : g_spriteCatalog.loadSpriteFile(path)))
		{
			reportMissingFile(path);
			return false;
		}
		if(g_engine.getSurface())
			g_engine.getSurface()->flushCaches();
	}
	if(!g_thingTypes.isLoaded())
	{
		const std::string path = g_programFolder + (catalog ? g_appearancesFile : std::string("Data3.bin"));
		if(!(catalog ? loadAppearances(g_thingTypes, path) : loadThingTypes(g_thingTypes, path)))
		{
			reportMissingFile(path);
			return false;
		}
	}
	return true;
}

void confirm(GUI_Window* window)
{
	g_engine.closeDialog(window);
	if(!loadAssets())
		return;
	if(auto* account = window->findChildAs<GUI_TextBox>(ACCOUNT_BOX))
		g_engine.setAccountName(account->getText());
	if(auto* password = window->findChildAs<GUI_TextBox>(PASSWORD_BOX))
		g_engine.setPassword(password->getText());
	showConnectingNotice("Your character list is being loaded. Please wait.");
	// Only a web address selects the web login; a host such as "httpbin.local" is a plain host.
	if(isWebLoginHost(g_engine.getLoginHost()))
		startWebLogin();
	else
		g_engine.connect(false);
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
	GUI_TextBox* account = dialogTextBox(Rect(132, 32, 86, 16), "", ACCOUNT_BOX, field.m_maxLength);
	account->setDigitsOnly(field.m_digitsOnly);
	window->addChild(account);
	GUI_TextBox* password = dialogTextBox(Rect(132, 61, 86, 16), "", PASSWORD_BOX, 30);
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
