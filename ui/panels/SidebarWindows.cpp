#include "ui/panels/SidebarWindows.h"

#include "engine/Engine.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/panels/SidebarWindowFrame.h"

// Until its content is built, the minimap is an empty window of its height, docked and stored the
// way the real one is.
void buildMinimapPanel()
{
	if(!g_engine.findPanelWindow(PANEL_WINDOW_MINIMAP))
		dockOrDiscard(new GUI_PanelWindow(Rect(0, 0, FRAME_WINDOW_WIDTH, 117), false, PANEL_WINDOW_MINIMAP, false),
			FIXED_RIGHT_SIDEBAR_ID);
}
