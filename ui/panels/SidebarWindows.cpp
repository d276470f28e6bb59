#include "ui/panels/SidebarWindows.h"

#include "engine/Engine.h"
#include "gui/GUI_PanelWindow.h"

// Until the side-bar panels have their contents, each window is an empty frame of its kind and
// size, docked the way the real builders dock it.
namespace
{
const std::int32_t WINDOW_WIDTH = 172;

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
	if(!g_engine.findPanelWindow(PANEL_WINDOW_MINIMAP))
		buildMainWindow(PANEL_WINDOW_MINIMAP, 117);
}

void buildStatusBars()
{
	if(!g_engine.findPanelWindow(PANEL_WINDOW_STATUS_BARS))
		buildMainWindow(PANEL_WINDOW_STATUS_BARS, 32);
}

void buildInventoryPanel(bool minimised)
{
	if(!g_engine.findPanelWindow(PANEL_WINDOW_INVENTORY) && !g_engine.findPanelWindow(PANEL_WINDOW_INVENTORY_MINIMISED))
		buildMainWindow(minimised ? PANEL_WINDOW_INVENTORY_MINIMISED : PANEL_WINDOW_INVENTORY, minimised ? 64 : 170);
}

void buildControlButtons()
{
	if(!g_engine.findPanelWindow(PANEL_WINDOW_CONTROL_BUTTONS))
		buildMainWindow(PANEL_WINDOW_CONTROL_BUTTONS, 26);
}

void toggleSkillsWindow()
{
	toggleWindow(PANEL_WINDOW_SKILLS);
}

void openStatisticsWindow()
{
	toggleWindow(PANEL_WINDOW_STATISTICS);
}

void toggleBattleList()
{
	toggleWindow(PANEL_WINDOW_BATTLE_LIST);
}

void toggleVipList()
{
	toggleWindow(PANEL_WINDOW_VIP_LIST);
}

void togglePartyList()
{
	toggleWindow(PANEL_WINDOW_PARTY_LIST);
}
