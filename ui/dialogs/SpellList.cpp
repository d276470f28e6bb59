/*
 * Builds the spell list window, docks it in a side panel and answers the events of its frame.
 * openSpellList closes an open window first, so that looking it up by its type finds the new one.
 * onSpellList keeps no pointer between events: it looks up the window and its list each time, and
 * does nothing once the window is gone, except for saving the height.
 */
#include "ui/dialogs/SpellList.h"

#include "engine/Engine.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"

namespace
{
const std::int32_t SPELL_LIST = 1006;
const std::int32_t LIST_HEIGHT = 98;
// The minimise button has no element id of its own: it keeps its picture when minimised.
const std::int32_t NO_BUTTON = -1;

enum SpellListEvent : std::uint32_t
{
	EVENT_MINIMISE = 1000,
	EVENT_CLOSE = 1001,
	EVENT_CONFIGURE = 1002,
	EVENT_WIDTH = 1003,
	EVENT_HEIGHT = 1004,
	EVENT_CLOSED = 1005
};

}

bool openSpellList()
{
	if(GUI_PanelWindow* open = g_engine.findPanelWindow(PANEL_WINDOW_SPELL_LIST))
		g_engine.closePanelWindow(open);
	auto* window = new GUI_PanelWindow(
		Rect(0, 0, FRAME_WINDOW_WIDTH, LIST_HEIGHT + FRAME_EXTRA_HEIGHT), true, PANEL_WINDOW_SPELL_LIST, true);
	window->setHandler(onSpellList, EVENT_WIDTH, EVENT_HEIGHT, EVENT_CLOSED);
	addFrameTitleRow(*window, FrameLook{PANEL_WINDOW_SPELL_LIST, nullptr, 458, 386,
		"Click here to configure the skills window", EVENT_MINIMISE, onSpellList, 0, false});
	window->addChild(new GUI_Label(Rect(FRAME_TITLE_X, FRAME_TITLE_Y, 0, 0), "Spell List", 0, 144, 144, 144));
	auto* list = new GUI_Container(Rect(2, 13, 168, LIST_HEIGHT), window, SPELL_LIST);
	list->setInteractive();
	window->addChild(list);
	// -1 means no sidebar was saved. If the saved one refuses the window, dockOrDiscard gets it
	// next, and its result tells the caller whether the window found a place.
	const std::int32_t sidebar = g_engine.takeSavedWindowPanel(PANEL_WINDOW_SPELL_LIST);
	if(sidebar != -1 && g_engine.dockPanelWindow(window, sidebar))
		return true;
	return dockOrDiscard(window, -1);
}

void onSpellList(std::uint32_t eventId, std::int32_t value)
{
	// Handled before the lookup, since saving needs only the value and not the window.
	if(eventId == EVENT_CLOSED)
	{
		g_engine.setSavedWindowHeight(PANEL_WINDOW_SPELL_LIST, value);
		return;
	}
	GUI_PanelWindow* window = g_engine.findPanelWindow(PANEL_WINDOW_SPELL_LIST);
	if(!window)
		return;
	auto* list = window->findChildAs<GUI_Container>(SPELL_LIST);
	switch(eventId)
	{
		case EVENT_MINIMISE:
			toggleMinimised(*window, list, nullptr, NO_BUTTON);
			break;
		case EVENT_CLOSE:
			if(GUI_Panel* panel = window->getPanel())
				panel->removeWindow(window, true);
			break;
		case EVENT_HEIGHT:
			if(list)
			{
				Rect rect = list->getRect();
				// The value is the height of the whole window, so the frame's share comes off, the
				// reverse of the sum in openSpellList: a window 50 pixels taller than at opening
				// gives a list of 148.
				rect.h = value - FRAME_EXTRA_HEIGHT;
				list->setRect(rect);
			}
			break;
		default:
			break;
	}
}
