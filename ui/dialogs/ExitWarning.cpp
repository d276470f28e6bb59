/*
 * Shows a warning with three ways out and acts on the one chosen. Cancel is left to the shared
 * close handling, Logout closes the box and sends the logout, and Exit quits the engine.
 */
#include "ui/dialogs/ExitWarning.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"

namespace
{
const std::uint32_t CANCEL_EVENT = 1000;
const std::uint32_t LOGOUT_EVENT = 1001;
const std::uint32_t EXIT_EVENT = 1002;
}

void openExitWarning()
{
	// A repeated request leaves the open warning as it stands instead of stacking a second one.
	if(g_engine.findDialog(EXIT_WARNING_DIALOG_TYPE))
		return;
	auto* window = new GUI_Window(Rect(0, 0, 518, 134), "Warning", EXIT_WARNING_DIALOG_TYPE, DialogOwner::Program);
	const char* const lines[] = {"If you shut down the program, your character might stay in the game.",
		"Click on \"Logout\" to ensure that your character leaves the game properly.",
		"Click on \"Exit\" if you want to exit the program without logging out your character."};
	std::int32_t y = 32;
	for(const char* line : lines)
	{
		window->addChild(dialogLabel(18, y, line));
		y += 14;
	}
	// Cancel and Logout carry the dismiss and confirm ids that Cancel and Ok have in the character
	// list; Exit has id 0 and neither role.
	addDialogFooter(*window,
		{{0, "Cancel", DISMISS_ELEMENT_ID, CANCEL_EVENT}, {1, "Logout", CONFIRM_ELEMENT_ID, LOGOUT_EVENT},
			{2, "Exit", 0, EXIT_EVENT}},
		onExitWarning);
	g_engine.showDialog(window, true);
}

void onExitWarning(std::uint32_t eventId, std::int32_t)
{
	// The cancel event is passed along here, which is why the switch has no case for it.
	GUI_Window* current = handleCloseEvent(EXIT_WARNING_DIALOG_TYPE, eventId, CANCEL_EVENT);
	if(!current)
		return;
	switch(eventId)
	{
		case LOGOUT_EVENT:
			g_engine.closeDialog(current);
			g_game.sendLogout();
			break;
		case EXIT_EVENT:
			// The program ends after this frame without waiting for the server.
			g_engine.quit();
			break;
		default:
			break;
	}
}
