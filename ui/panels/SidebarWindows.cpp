#include "ui/panels/SidebarWindows.h"

#include "engine/Engine.h"
#include "gui/GUI_PanelWindow.h"

// Until the side-bar panels have their contents, each window is an empty frame of its kind and
// size, docked the way the real builders dock it.
namespace
{
const std::int32_t WINDOW_WIDTH = 172;

enum PanelWindowId : std::int32_t
{
	INVENTORY = 1,
	INVENTORY_MINIMISED = 2,
	MINIMAP = 3,
	STATUS_BARS = 4,
	CONTROL_BUTTONS = 5,
	SKILLS = 6,
	STATISTICS = 7,
	BATTLE_LIST = 8,
	VIP_LIST = 10,
	PARTY_LIST = 16
};

// Remembered heights below this are no real window height.
const std::int32_t SMALLEST_SAVED_HEIGHT = 38;
const std::int32_t DEFAULT_HEIGHT = 119;
// The width and height reports of the handler; the closed report carries the window's id.
const std::uint32_t WIDTH_EVENT = 1000;
const std::uint32_t HEIGHT_EVENT = 1001;

void buildMainWindow(std::int32_t id, std::int32_t height)
{
	auto* window = new GUI_PanelWindow(Rect(0, 0, WINDOW_WIDTH, height), false, id, false);
	if(!g_engine.dockPanelWindow(window, FIXED_RIGHT_SIDEBAR_ID))
		delete window;
}

void onWindowEvent(std::uint32_t eventId, std::int32_t value)
{
	if(eventId < WIDTH_EVENT)
		g_engine.setSavedWindowHeight(eventId, value);
}

void toggleWindow(std::int32_t id)
{
	if(GUI_PanelWindow* open = g_engine.findPanelWindow(id))
	{
		g_engine.closePanelWindow(open);
		return;
	}
	std::int32_t height = g_engine.getSavedWindowHeight(std::uint32_t(id));
	if(height < SMALLEST_SAVED_HEIGHT)
		height = DEFAULT_HEIGHT;
	auto* window = new GUI_PanelWindow(Rect(0, 0, WINDOW_WIDTH, height), true, id, true);
	window->setHandler(onWindowEvent, WIDTH_EVENT, HEIGHT_EVENT, std::uint32_t(id));
	std::int32_t sidebar = g_engine.takeSavedWindowPanel(std::uint32_t(id));
	if(g_engine.dockPanelWindow(window, sidebar))
		return;
	if(sidebar == -1 || !g_engine.dockPanelWindow(window, -1))
		delete window;
}
}

void buildMinimapPanel()
{
	if(!g_engine.findPanelWindow(MINIMAP))
		buildMainWindow(MINIMAP, 117);
}

void buildStatusBars()
{
	if(!g_engine.findPanelWindow(STATUS_BARS))
		buildMainWindow(STATUS_BARS, 32);
}

void buildInventoryPanel(bool minimised)
{
	if(!g_engine.findPanelWindow(INVENTORY) && !g_engine.findPanelWindow(INVENTORY_MINIMISED))
		buildMainWindow(minimised ? INVENTORY_MINIMISED : INVENTORY, minimised ? 64 : 170);
}

void buildControlButtons()
{
	if(!g_engine.findPanelWindow(CONTROL_BUTTONS))
		buildMainWindow(CONTROL_BUTTONS, 26);
}

void toggleSkillsWindow()
{
	toggleWindow(SKILLS);
}

void openStatisticsWindow()
{
	toggleWindow(STATISTICS);
}

void toggleBattleList()
{
	toggleWindow(BATTLE_LIST);
}

void toggleVipList()
{
	toggleWindow(VIP_LIST);
}

void togglePartyList()
{
	toggleWindow(PARTY_LIST);
}
