/*
 * Builds the start screen's menu from a table of captions and events, and sends each click on to
 * the dialog, web page or quit request it stands for. The window goes into the engine's main-menu
 * slot instead of through showDialog.
 */
#include "ui/dialogs/MainMenu.h"

#include "engine/Engine.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/PlatformHelpers.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/InfoWindow.h"
#include "ui/dialogs/LoginDialog.h"
#include "ui/dialogs/OptionsMenu.h"

namespace
{
enum MainMenuEvent : std::uint32_t
{
	EVENT_ENTER_GAME = 1000,
	EVENT_ACCESS_ACCOUNT = 1003,
	EVENT_OPTIONS = 1004,
	EVENT_INFO = 1005,
	EVENT_EXIT_GAME = 1006
};

struct MenuButton
{
	const char* m_caption;
	MainMenuEvent m_event;
};

// Table order is the order on screen. The buttons start at y 15, 45, 75, 105 and 135, so the last
// ends at 155 in a window 171 high; another row would need a taller window and its own case in
// onMainMenu.
const MenuButton BUTTONS[] = {
	{"Enter Game", EVENT_ENTER_GAME},
	{"Access Account", EVENT_ACCESS_ACCOUNT},
	{"Options", EVENT_OPTIONS},
	{"Info", EVENT_INFO},
	{"Exit Game", EVENT_EXIT_GAME},
};
}

void openMainMenu()
{
	auto* window = new GUI_Window(Rect(0, 0, 117, 171), "", 0, DialogOwner::Program);
	std::int32_t y = 15;
	for(const MenuButton& entry : BUTTONS)
	{
		window->addChild(dialogButton(Rect(15, y, 86, 20), entry.m_caption, 0, onMainMenu, entry.m_event));
		y += 30;
	}
	g_engine.setMainMenuWindow(window);
	window->placeOnScreen(g_engine.getWindowWidth(), g_engine.getWindowHeight());
}

void onMainMenu(std::uint32_t eventId, std::int32_t)
{
	switch(eventId)
	{
		case EVENT_ENTER_GAME:
			openLoginDialog();
			break;
		case EVENT_ACCESS_ACCOUNT:
			openUrl(operatorPage("sub.php?page=login"));
			break;
		case EVENT_OPTIONS:
			openOptionsMenu();
			break;
		case EVENT_INFO:
			openInfoWindow();
			break;
		case EVENT_EXIT_GAME:
			g_engine.onQuitRequest();
			break;
		default:
			break;
	}
}
