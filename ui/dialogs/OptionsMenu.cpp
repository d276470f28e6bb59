/*
 * Builds the options menu from a table of captions, events and positions, and turns each button's
 * event into the opening of one settings dialog. The table is walked twice, once for the buttons
 * and once for the descriptions beside them. The control-button entry stands outside the table
 * because it depends on the client version and pushes the bottom of the window down. All buttons
 * and the footer report to one handler, which tells them apart by event number alone.
 */
#include "ui/dialogs/OptionsMenu.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Separator.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/AutoScreenshotOptions.h"
#include "ui/dialogs/ConsoleOptions.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/GeneralOptions.h"
#include "ui/dialogs/GraphicsOptions.h"
#include "ui/dialogs/HotkeysDialog.h"
#include "ui/dialogs/Motd.h"
#include "ui/dialogs/ProtocolOptions.h"
#include "ui/dialogs/ServerBrowser.h"

namespace
{
// The version from which the menu offers the control-button entry.
const std::uint32_t CONTROL_BUTTONS_VERSION = 1215;
// Where the control-button entry stands, and the distance between two entries.
const std::int32_t CONTROL_BUTTONS_Y = 313;
const std::int32_t ROW_HEIGHT = 33;

// These numbers are handed to the widgets and come back in onOptionsMenu, so each must stay
// distinct.
enum OptionsMenuEvent : std::uint32_t
{
	EVENT_CLOSE = 1000,
	EVENT_GENERAL = 1001,
	EVENT_GRAPHICS = 1002,
	EVENT_CONSOLE = 1003,
	EVENT_HOTKEYS = 1004,
	EVENT_SCREENSHOTS = 1005,
	EVENT_MOTD = 1006,
	EVENT_CONTROL_BUTTONS = 1007,
	EVENT_PROTOCOL = 1008,
	EVENT_SERVERS = 1009
};

// The two heights differ because a button is 20 pixels high while a description has one or two
// lines. A two-line text starts one or two pixels above its button (General: button 32, label 30),
// a one-line text six below the button's top (Console: 98 and 104).
struct MenuEntry
{
	const char* m_caption;
	const char* m_description;
	OptionsMenuEvent m_event;
	std::int32_t m_buttonY;
	std::int32_t m_labelY;
};

// In creation order; on screen "Screenshots" stands above "Hotkeys".
const MenuEntry ENTRIES[] = {
	{"General", "Change general\ngame options", EVENT_GENERAL, 32, 30},
	{"Graphics", "Change graphics and\nperformance settings", EVENT_GRAPHICS, 65, 63},
	{"Console", "Customize the console", EVENT_CONSOLE, 98, 104},
	{"Hotkeys", "Edit your hotkeys", EVENT_HOTKEYS, 164, 170},
	{"Screenshots", "Change automatic\nscreenshot options", EVENT_SCREENSHOTS, 132, 131},
	{"Motd", "Show the most recent\nMessage of the Day", EVENT_MOTD, 210, 209},
	{"Protocol", "Change server, port\nand protocol version", EVENT_PROTOCOL, 243, 242},
	{"Servers", "Choose a server from\nthe server list", EVENT_SERVERS, 276, 275},
};

}

void openOptionsMenu()
{
	// A second request while the menu is open changes nothing.
	if(g_engine.findDialog(OPTIONS_MENU_TYPE))
		return;
	const bool controlButtons = g_clientVersion >= CONTROL_BUTTONS_VERSION;
	// Everything below the entries moves down by the row the control buttons take.
	const std::int32_t bottom = CONTROL_BUTTONS_Y + (controlButtons ? ROW_HEIGHT : 0);
	// The window ends 34 pixels below the last row's base: 313 + 34 = 347 high without the control
	// buttons, 313 + 33 + 34 = 380 with them.
	auto* window = new GUI_Window(Rect(0, 0, 286, bottom + 34), "Options", OPTIONS_MENU_TYPE, DialogOwner::Program);
	for(const MenuEntry& entry : ENTRIES)
		window->addChild(dialogButton(Rect(18, entry.m_buttonY, 86, 20), entry.m_caption, 0, onOptionsMenu,
			entry.m_event));
	if(controlButtons)
		window->addChild(dialogButton(Rect(18, CONTROL_BUTTONS_Y, 88, 20), "Control Buttons", 0, onOptionsMenu,
			EVENT_CONTROL_BUTTONS));
	addOkFooter(*window, EVENT_CLOSE, onOptionsMenu);
	for(const MenuEntry& entry : ENTRIES)
		window->addChild(dialogLabel(117, entry.m_labelY, entry.m_description));
	if(controlButtons)
		window->addChild(dialogLabel(117, CONTROL_BUTTONS_Y - 1, "Change your displayed\nbuttons"));
	// The line falls in the gap between the Hotkeys button, which ends at 184, and the Motd
	// button, which starts at 210.
	window->addChild(new GUI_Separator(Rect(18, 197, 250, 2), 0));
	g_engine.showDialog(window, false);
}

void onOptionsMenu(std::uint32_t eventId, std::int32_t)
{
	// Closing is left to this helper, so the switch has no case for EVENT_CLOSE; a null result
	// means there is no menu left to act on.
	GUI_Window* current = handleCloseEvent(OPTIONS_MENU_TYPE, eventId, EVENT_CLOSE);
	if(!current)
		return;
	switch(eventId)
	{
		case EVENT_CONTROL_BUTTONS:
			// No settings dialog exists for the control buttons; the entry closes the menu.
			g_engine.closeDialog(current);
			break;
		case EVENT_GENERAL:
			openGeneralOptions();
			break;
		case EVENT_GRAPHICS:
			openGraphicsOptions();
			break;
		case EVENT_CONSOLE:
			openConsoleOptions();
			break;
		case EVENT_HOTKEYS:
			openHotkeysDialog();
			break;
		case EVENT_SCREENSHOTS:
			openAutoScreenshotOptions();
			break;
		case EVENT_MOTD:
			openMotd();
			break;
		// These two wait behind whatever dialog is current, so the menu makes way for them.
		case EVENT_PROTOCOL:
			g_engine.closeDialog(current);
			openProtocolOptions();
			break;
		case EVENT_SERVERS:
			g_engine.closeDialog(current);
			openServerBrowser();
			break;
		default:
			break;
	}
}
