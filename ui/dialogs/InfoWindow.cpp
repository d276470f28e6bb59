/*
 * Shows two small dialogs, the program's info window and the warning before leaving the game. Each
 * open function does nothing if its dialog already exists, and otherwise builds the window and
 * hands it to the engine. The buttons come back as EVENT_CLOSE or EVENT_CONFIRM, whose meaning
 * depends on the handler: confirming opens the home page in one and logs out in the other.
 */
#include "ui/dialogs/InfoWindow.h"

#include "engine/Engine.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/PlatformHelpers.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Grouper.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Separator.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"

namespace
{
const std::uint32_t EVENT_CLOSE = 1000;
const std::uint32_t EVENT_CONFIRM = 1001;

GUI_Label* centredLabel(std::int32_t x, std::int32_t y, const std::string& text)
{
	GUI_Label* label = dialogLabel(x, y, text);
	label->setAlignment(2);
	return label;
}

// The operator's site as the player reads it: the home page's host.
std::string siteName()
{
	std::string name = getDeploymentSettings().m_homePage;
	const std::size_t scheme = name.find("://");
	if(scheme != std::string::npos)
		name.erase(0, scheme + 3);
	return name.substr(0, name.find('/'));
}
}

void openInfoWindow()
{
	if(g_engine.findDialog(INFO_DIALOG_TYPE))
		return;
	auto* window = new GUI_Window(Rect(0, 0, 264, 248), "Info", INFO_DIALOG_TYPE, DialogOwner::Program);
	window->addChild(centredLabel(132, 41, "Quellmark Client"));
	window->addChild(centredLabel(132, 55, "Version 7.1"));
	window->addChild(centredLabel(132, 90, "Servers of " + siteName()));
	window->addChild(dialogLabel(27, 164, "Official Website"));
	window->addChild(dialogButton(Rect(151, 160, 86, 20), siteName(), 0, onInfoWindow, EVENT_CONFIRM));
	addOkFooter(*window, EVENT_CLOSE, onInfoWindow);
	window->addChild(new GUI_Grouper(Rect(18, 32, 228, 157), 0));
	window->addChild(new GUI_Separator(Rect(27, 143, 210, 2), 0));
	g_engine.showDialog(window, false);
}

void onInfoWindow(std::uint32_t eventId, std::int32_t)
{
	if(eventId == EVENT_CLOSE)
		closeCurrentDialog(INFO_DIALOG_TYPE);
	else if(eventId == EVENT_CONFIRM)
		openUrl(getDeploymentSettings().m_homePage);
}

void openLeaveGameWarning()
{
	if(g_engine.findDialog(LEAVE_GAME_DIALOG_TYPE))
		return;
	auto* window = new GUI_Window(Rect(0, 0, 269, 100), "Warning", LEAVE_GAME_DIALOG_TYPE, DialogOwner::Game);
	window->addChild(dialogLabel(13, 32, "Are you sure you want to leave Quellmark?"));
	addDialogFooter(*window,
		{{0, "No", DISMISS_ELEMENT_ID, EVENT_CLOSE}, {1, "Yes", CONFIRM_ELEMENT_ID, EVENT_CONFIRM}},
		onLeaveGameWarning);
	g_engine.showDialog(window, true);
}

void onLeaveGameWarning(std::uint32_t eventId, std::int32_t)
{
	// Both answers close the warning, but the logout needs "Yes" and a dialog that was really
	// closed here. A second "Yes" event finds no warning left and sends nothing.
	if((eventId == EVENT_CLOSE || eventId == EVENT_CONFIRM) && closeCurrentDialog(LEAVE_GAME_DIALOG_TYPE) &&
		eventId == EVENT_CONFIRM)
		g_game.sendLogout();
}
