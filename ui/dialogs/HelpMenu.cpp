/*
 * Builds a menu of help topics from one table and carries out the chosen one. Each entry's event
 * number is given to its button and comes back to onHelpMenu, whose switch must have a case for
 * it. Topics that lead elsewhere close the menu, while those that only show a message leave it
 * open.
 */
#include "ui/dialogs/HelpMenu.h"

#include "engine/Engine.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/PlatformHelpers.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/MessageWindow.h"

namespace
{
const std::uint8_t HELP_MOUSE_MODE = 7;

enum HelpEvent : std::uint32_t
{
	HELP_OK = 1000,
	HELP_CLIENT = 1001,
	HELP_TUTORIAL_HINTS = 1002,
	HELP_TUTOR = 1003,
	HELP_RULE_VIOLATIONS = 1004,
	HELP_MANUAL = 1005,
	HELP_FAQ = 1006,
};

struct Entry
{
	const char* m_caption;
	std::uint32_t m_event;
	// Kept apart from the button's position so that texts of one and two lines both sit beside it:
	// the third button is at 32 + 2 * 33 = 98 with its single line at 102, while the two-line
	// texts start one pixel above their buttons.
	std::int32_t m_labelY;
	const char* m_explanation;
};

const Entry ENTRIES[] = {
	{"Client Help", HELP_CLIENT, 31, "Click here to get\ninfo on the client"},
	{"Tutorial Hints", HELP_TUTORIAL_HINTS, 64, "Show previous\ntutorial hints"},
	{"Tutor Help", HELP_TUTOR, 102, "Ask a tutor for help"},
	{"Rule Violations", HELP_RULE_VIOLATIONS, 130, "Find out how to report\nrule violations"},
	{"Manual", HELP_MANUAL, 163, "Read the manual on\nthe website"},
	{"FAQ", HELP_FAQ, 196, "Read the FAQ on\nthe website"},
};

}

void openHelpMenu()
{
	// An open menu is left as it is, not built again.
	if(g_engine.findDialog(HELP_MENU_DIALOG_TYPE))
		return;
	auto* window = new GUI_Window(Rect(0, 0, 262, 278), "Help", HELP_MENU_DIALOG_TYPE, DialogOwner::Program);
	std::int32_t y = 32;
	for(const Entry& entry : ENTRIES)
	{
		window->addChild(dialogButton(Rect(18, y, 86, 20), entry.m_caption, 0, onHelpMenu, entry.m_event));
		y += 33;
	}
	addOkFooter(*window, HELP_OK, onHelpMenu);
	for(const Entry& entry : ENTRIES)
		window->addChild(dialogLabel(117, entry.m_labelY, entry.m_explanation));
	g_engine.showDialog(window, false);
}

void onHelpMenu(std::uint32_t eventId, std::int32_t)
{
	GUI_Window* current = handleCloseEvent(HELP_MENU_DIALOG_TYPE, eventId, HELP_OK);
	// Past this point the window exists, so the cases can close it without a test.
	if(!current)
		return;
	switch(eventId)
	{
		case HELP_CLIENT:
			g_engine.setMouseMode(HELP_MOUSE_MODE);
			g_engine.closeDialog(current);
			break;
		case HELP_TUTORIAL_HINTS:
			showMessage("Tutorial Hints", "TODO", DialogOwner::Program);
			break;
		case HELP_TUTOR:
			// The channel is opened only in the game, but the menu closes either way.
			if(g_engine.isInGame())
				g_game.openHelpChannel();
			g_engine.closeDialog(current);
			break;
		case HELP_RULE_VIOLATIONS:
			showMessage("Rule Violations", "TODO", DialogOwner::Program);
			break;
		case HELP_MANUAL:
		case HELP_FAQ:
			// openUrl refuses anything but a web address, whatever the deployment file says.
			openUrl(getDeploymentSettings().m_homePage);
			g_engine.closeDialog(current);
			break;
		default:
			break;
	}
}
