/*
 * Lets the player edit the login connection and the client version, and writes them to the engine
 * only on OK. Opening numbers the known versions into a row table, builds the version list from it
 * and fills the boxes from the engine's settings. On OK the port is checked first, then apply
 * stores everything and the window closes. Cancel, or OK during a running game, closes the window
 * without storing anything.
 */
#include "ui/dialogs/ProtocolOptions.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/SecretWipe.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_MultiTextBox.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/ClientVersionChoice.h"
#include "ui/dialogs/ClientVersions.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/MessageWindow.h"

#include <cstdio>

namespace
{
const std::int32_t HOST_BOX = 3000;
const std::int32_t PORT_BOX = 3001;
const std::int32_t PROXY_BOX = 3002;
const std::int32_t PROXY_AUTH_BOX = 3003;
const std::int32_t RSA_BOX = 3004;
const std::int32_t VERSION_LIST = 1002;

enum ProtocolOptionsEvent : std::uint32_t
{
	EVENT_CANCEL = 1000,
	EVENT_OK = 1001,
	EVENT_VERSION_SELECTED = 1002
};

// The keys run from 0 without gaps, so the size less one is the last row.
std::map<std::int32_t, std::uint32_t> g_versionTable;

GUI_ListBox* versionList()
{
	auto* list = new GUI_ListBox(Rect(18, 310, 200, 78), VERSION_LIST);
	list->setHandler(onProtocolOptions, EVENT_VERSION_SELECTED);
	std::int32_t selection = -1;
	for(const auto& [row, version] : g_versionTable)
	{
		// The last two digits are the minor version and keep their leading zero: 772 becomes
		// "7.72" and 1205 becomes "12.05".
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%u.%02u", version / 100, version % 100);
		list->addItem(g_formatBuffer);
		if(version == g_clientVersion)
			selection = row;
	}
	// When the table lacks the current version, the last row is selected; an empty table gives -1,
	// no row.
	list->setSelection(selection >= 0 ? selection : std::int32_t(g_versionTable.size()) - 1);
	list->setInteractive();
	return list;
}

// `found` tells a missing box from an empty one. The caller can so store an emptied box as an
// empty setting, yet leave a setting alone when its box does not exist.
std::string textOf(const GUI_Window& window, std::int32_t element, bool& found)
{
	auto* box = window.findChildAs<GUI_TextBox>(element);
	found = box != nullptr;
	return box ? box->getText() : std::string();
}

// The box takes five digits, which reach past the last port: a port outside 1 to 65535 would end
// the next login in a plain "Connection Failed".
bool holdsUsablePort(const GUI_Window& window)
{
	bool found = false;
	const std::string text = textOf(window, PORT_BOX, found);
	// Text without a number gives 0 and is refused, as is 70000. A missing box passes, because
	// apply then leaves the port as it was.
	const unsigned long number = SDL_strtoul(text.c_str(), nullptr, 10);
	return !found || (number >= 1 && number <= 65535);
}

void apply(const GUI_Window& window)
{
	if(auto* list = window.findChildAs<GUI_ListBox>(VERSION_LIST))
	{
		// A selection that is not in the table, such as -1, leaves the client version unchanged.
		auto entry = g_versionTable.find(list->getSelection());
		if(entry != g_versionTable.end())
			chooseClientVersion(entry->second);
	}
	bool found = false;
	std::string text = textOf(window, HOST_BOX, found);
	if(found)
		g_engine.setLoginHost(text);
	text = textOf(window, PORT_BOX, found);
	if(found)
		g_engine.setLoginPort(text);
	text = textOf(window, PROXY_BOX, found);
	if(found)
		g_engine.setProxy(text);
	text = textOf(window, PROXY_AUTH_BOX, found);
	if(found)
		g_engine.setProxyAuth(text);
	// The string last held the proxy credentials; it is wiped so that the password does not linger
	// in freed memory.
	wipeSecret(text);
}
}

const std::map<std::int32_t, std::uint32_t>& getVersionTable()
{
	return g_versionTable;
}

void openProtocolOptions()
{
	// This test must come before the table is cleared: the open window's list still depends on it.
	if(g_engine.findDialog(PROTOCOL_OPTIONS_TYPE))
		return;
	// versionList() reads this table, so it has to be filled before the widgets are built.
	g_versionTable.clear();
	std::int32_t row = 0;
	for(std::uint32_t version : clientVersions())
		g_versionTable[row++] = version;
	auto* window = new GUI_Window(Rect(0, 0, 236, 448), "Protocol Options",
		PROTOCOL_OPTIONS_TYPE, DialogOwner::Program);
	window->addChild(dialogLabel(18, 32, "Server Address:"));
	window->addChild(dialogLabel(18, 70, "Server Port:"));
	window->addChild(dialogLabel(18, 108, "Socks Proxy:"));
	window->addChild(dialogLabel(18, 146, "Proxy Authentication:"));
	window->addChild(dialogLabel(18, 184, "RSA Key:"));
	window->addChild(dialogLabel(18, 294, "Choose Client Version:"));
	window->addChild(dialogTextBox(Rect(18, 48, 200, 16), g_engine.getLoginHost(), HOST_BOX, 100));
	GUI_TextBox* port = dialogTextBox(Rect(18, 86, 200, 16), g_engine.getLoginPort(), PORT_BOX, 5);
	port->setDigitsOnly(true);
	window->addChild(port);
	window->addChild(dialogTextBox(Rect(18, 124, 200, 16), g_engine.getProxy(), PROXY_BOX, 110));
	// The credentials hold a password: masked on screen, and the engine never saves them. They go only
	// to the proxy, in UTF-8, so the box keeps every letter typed.
	GUI_TextBox* proxyAuth = dialogTextBox(Rect(18, 162, 200, 16), "", PROXY_AUTH_BOX, 100);
	// The text form and the mask are set before the text, so the stored credentials enter a box
	// that already keeps UTF-8 and hides them.
	proxyAuth->setTextForm(TextForm::UTF8);
	proxyAuth->setMaskChar('*');
	proxyAuth->setText(g_engine.getProxyAuth(), true);
	window->addChild(proxyAuth);
	// apply does not read this box, so its text has no effect on the key in use.
	auto* rsa = new GUI_MultiTextBox(Rect(18, 200, 200, 78), false, getDeploymentSettings().m_rsaModulus, RSA_BOX, 223,
		223, 223);
	rsa->setMaxLength(320);
	rsa->setInteractive();
	window->addChild(rsa);
	window->addChild(versionList());
	addOkCancelFooter(*window, EVENT_CANCEL, EVENT_OK, onProtocolOptions);
	g_engine.showDialog(window, false);
}

void onProtocolOptions(std::uint32_t eventId, std::int32_t)
{
	GUI_Window* current = currentDialogOfType(PROTOCOL_OPTIONS_TYPE);
	// Selecting a version also arrives here and is ignored; the list is read only when OK is
	// pressed.
	if(!current || (eventId != EVENT_CANCEL && eventId != EVENT_OK))
		return;
	// Connection settings cannot change under a running game.
	if(eventId == EVENT_OK && !g_engine.isInGame())
	{
		if(!holdsUsablePort(*current))
		{
			showMessage("Protocol Options", "The server port must be a number from 1 to 65535.", DialogOwner::Program);
			// Returning here keeps the window, the typed text and the row table, so the player can
			// correct the port and press OK again.
			return;
		}
		apply(*current);
	}
	// Must follow apply, which translates the selected row through this table.
	g_versionTable.clear();
	g_engine.closeDialog(current);
}
