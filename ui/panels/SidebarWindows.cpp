#include "ui/panels/SidebarWindows.h"

#include "engine/Engine.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/panels/SidebarWindowFrame.h"

// Until their contents are built, the list windows are their frame with an empty content area,
// docked and stored the way the real ones are.
namespace
{
const std::int32_t WINDOW_WIDTH = 172;

void buildMainWindow(std::int32_t id, std::int32_t height)
{
	dockOrDiscard(new GUI_PanelWindow(Rect(0, 0, WINDOW_WIDTH, height), false, id, false), FIXED_RIGHT_SIDEBAR_ID);
}

void onVipList(std::uint32_t eventId, std::int32_t value);

const FrameLook VIP = {PANEL_WINDOW_VIP_LIST, "VIP", 313, 60, "Click here to configure the vip window", 1000,
	onVipList};

void onVipList(std::uint32_t eventId, std::int32_t value)
{
	onFrameEvent(VIP, eventId, value);
}
}

void buildMinimapPanel()
{
	if(!g_engine.findPanelWindow(PANEL_WINDOW_MINIMAP))
		buildMainWindow(PANEL_WINDOW_MINIMAP, 117);
}

void buildControlButtons()
{
	if(!g_engine.findPanelWindow(PANEL_WINDOW_CONTROL_BUTTONS))
		buildMainWindow(PANEL_WINDOW_CONTROL_BUTTONS, 26);
}

void toggleVipList()
{
	toggleFramedWindow(VIP);
}
