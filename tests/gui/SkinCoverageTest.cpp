/*
 * Renders one frame crowded with widgets and checks that the skin rectangles it draws are covered
 * by the regions of the demo asset tool. The dialog, a context menu and a side panel are all
 * handed to the engine before the single renderFrame call, whose recorded surface calls are then
 * filtered and passed to isPainted. The same scene is built once for each of two dialog types.
 */
#include "GuiFixture.h"

#include "engine/Engine.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_CharacterView.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Console.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_Grouper.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_MultiTextBox.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_ScrollBar.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Separator.h"
#include "gui/GUI_Window.h"
#include "tools/make_assets/Skin.h"

namespace
{
class SkinCoverageTest : public GuiTest
{
};

// The whole rectangle has to lie inside a single region; one that straddles two adjoining regions
// counts as unpainted. Touching edges are allowed, so a picture 12 pixels wide fits a region of
// width 12 at the same x.
bool isPainted(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
{
	for(const SkinRegion& region : skinRegions())
		if(x >= region.x && y >= region.y && x + w <= region.x + region.w && y + h <= region.y + region.h)
			return true;
	return false;
}

// Every skin region that the dialogs, buttons, boxes, decorations and menus draw has to be painted
// by the demo asset tool, or the demo dialogs show holes.
TEST_F(SkinCoverageTest, EverySkinRegionTheWidgetsDrawIsPaintedByTheDemoAssets)
{
	for(std::int32_t dialogType : {0, 5})
	{
		auto* window = new GUI_Window(Rect(0, 0, 500, 400), "Skin", dialogType, DialogOwner::Program);
		std::int32_t y = 20;
		for(std::int32_t width : {34, 42, 43, 44, 45, 48, 58, 75, 86, 87, 88})
		{
			window->addChild(new GUI_Button(Rect(10, y, width, width == 42 ? 13 : 20), "", 0, ""));
			y += 22;
		}
		window->addChild(new GUI_CheckBox(Rect(200, 20, 150, 22), "on", true, 0, 255, 255, 255));
		window->addChild(new GUI_CheckBox(Rect(200, 50, 150, 22), "off", false, 0, 255, 255, 255));
		window->addChild(new GUI_Separator(Rect(200, 80, 150, 2), 0));
		window->addChild(new GUI_Grouper(Rect(200, 90, 150, 60), 0));
		window->addChild(new GUI_CharacterView(Rect(200, 160, 200, 82), 0));
		// Scroll bars with pressed arrows, a ratio thumb and a stretched one.
		auto* ratio = new GUI_HScrollBar(Rect(200, 250, 136, 12), 400, 100, 0);
		// The bars are pressed before addChild, in the coordinates they were built with. The first
		// arrow starts at the bar's corner; the second one's last pixel is at 200 + 136 - 1 = 335,
		// or 385 on the vertical bar.
		ratio->onLButtonDown(200, 250);
		window->addChild(ratio);
		auto* stretched = new GUI_HScrollBar(Rect(200, 265, 136, 12), 40, 10, 0);
		stretched->onLButtonDown(335, 265);
		window->addChild(stretched);
		auto* up = new GUI_VScrollBar(Rect(350, 250, 12, 136), 40, 10, 0);
		up->onLButtonDown(350, 250);
		window->addChild(up);
		auto* down = new GUI_VScrollBar(Rect(365, 250, 12, 136), 400, 10, 0);
		down->onLButtonDown(365, 385);
		window->addChild(down);
		window->addChild(new GUI_TextBox(Rect(380, 250, 100, 20), "text", 0, 255, 255, 255));
		window->addChild(new GUI_MultiTextBox(Rect(380, 275, 100, 60), true, "some text", 0, 255, 255, 255));
		auto* list = new GUI_ListBox(Rect(200, 280, 140, 50), 0);
		list->addItem("item");
		window->addChild(list);
		window->addChild(new GUI_Container(Rect(10, 300, 150, 80), nullptr, 0));
		g_engine.showDialog(window, true);
		auto* menu = new GUI_ContextMenu();
		menu->addEntry(CONTEXT_MENU_PLAIN, 0, "a", "");
		menu->addSeparator();
		menu->addEntry(CONTEXT_MENU_TICKED, 0, "b", "");
		menu->addEntry(CONTEXT_MENU_UNTICKED, 0, "c", "");
		g_engine.openContextMenu(menu, 10, 10);

		// Side panels: resizable, plain, minimised and dragged windows.
		auto* panel = new GUI_Panel(Rect(600, 0, 176, 600), 2);
		for(bool resizable : {true, false, true, true})
			panel->addWindow(new GUI_PanelWindow(Rect(0, 0, 172, 100), resizable, 8, false));
		panel->getWindows()[2]->setSize(172, 19);
		panel->layoutWindows();
		// Stacked without gaps, heights of 100, 100 and 19 put the fourth window at 219 to 319, so
		// y 300 presses that one.
		panel->onLButtonDown(700, 300);
		g_engine.getSidePanels().push_back(panel);

		g_engine.renderFrame();
		// drawPicture gives its size after the destination, drawPictureTiled its tile size first.
		std::size_t checked = 0;
		for(const SurfaceCall& call : surface().m_calls)
		{
			const std::vector<std::int64_t>& a = call.arguments;
			bool picture = call.operation == "drawPicture";
			if((!picture && call.operation != "drawPictureTiled") || a[0] != 3)
				continue;
			// For a tiled picture only the tile is compared, since the same source repeats along
			// the run.
			std::int64_t w = picture ? a[5] : a[3];
			std::int64_t h = picture ? a[6] : a[4];
			EXPECT_TRUE(isPainted(a[1], a[2], w, h)) << a[1] << "," << a[2] << " " << w << "x" << h;
			++checked;
		}
		// Keeps the test from passing when the filter above matches hardly any calls.
		EXPECT_GT(checked, 40u);
		// The panel leaves the engine's list before it is deleted, so the list holds no dangling
		// pointer.
		g_engine.getSidePanels().clear();
		delete panel;
		g_engine.closeContextMenu();
		g_engine.closeDialog(window);
		surface().m_calls.clear();
	}
}
}
