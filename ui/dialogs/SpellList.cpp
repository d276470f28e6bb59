#include "ui/dialogs/SpellList.h"

#include "engine/Engine.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_Icon.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_StaticImage.h"
#include "gui/Skin.h"
#include "ui/panels/SidebarWindowFrame.h"

namespace
{
const std::int32_t SPELL_LIST_WINDOW = 12;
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

GUI_Icon* makeIcon(const Rect& rect, std::int32_t normalX, std::int32_t normalY, std::int32_t pressedX,
	std::int32_t pressedY, const char* tooltip, std::uint32_t eventId)
{
	auto* icon = new GUI_Icon(rect, SKIN_SHEET, normalX, normalY, pressedX, pressedY, 0, tooltip);
	icon->setHandler(onSpellList, eventId);
	icon->setInteractive();
	return icon;
}
}

bool openSpellList()
{
	if(GUI_PanelWindow* open = g_engine.findPanelWindow(SPELL_LIST_WINDOW))
		g_engine.closePanelWindow(open);
	auto* window = new GUI_PanelWindow(
		Rect(0, 0, FRAME_WINDOW_WIDTH, LIST_HEIGHT + FRAME_EXTRA_HEIGHT), true, SPELL_LIST_WINDOW, true);
	window->setHandler(onSpellList, EVENT_WIDTH, EVENT_HEIGHT, EVENT_CLOSED);
	window->addChild(new GUI_StaticImage(Rect(2, 0, 12, 12), SKIN_SHEET, 458, 386, 0, ""));
	window->addChild(makeIcon(Rect(147, 0, 12, 12), 234, 98, 234, 110, "Maximise or minimise window", EVENT_MINIMISE));
	window->addChild(makeIcon(Rect(159, 0, 12, 12), 222, 98, 222, 110, "Close this window", EVENT_CLOSE));
	window->addChild(makeIcon(
		Rect(131, 0, 12, 12), 208, 260, 220, 260, "Click here to configure the skills window", EVENT_CONFIGURE));
	window->addChild(new GUI_Label(Rect(19, 2, 0, 0), "Spell List", 0, 144, 144, 144));
	auto* list = new GUI_Container(Rect(2, 13, 168, LIST_HEIGHT), window, SPELL_LIST);
	list->setInteractive();
	window->addChild(list);
	const std::int32_t sidebar = g_engine.takeSavedWindowPanel(SPELL_LIST_WINDOW);
	if(sidebar != -1 && g_engine.dockPanelWindow(window, sidebar))
		return true;
	return dockOrDiscard(window, -1);
}

void onSpellList(std::uint32_t eventId, std::int32_t value)
{
	if(eventId == EVENT_CLOSED)
	{
		g_engine.setSavedWindowHeight(SPELL_LIST_WINDOW, value);
		return;
	}
	GUI_PanelWindow* window = g_engine.findPanelWindow(SPELL_LIST_WINDOW);
	if(!window)
		return;
	auto* list = static_cast<GUI_Container*>(window->findChild(SPELL_LIST));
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
				rect.h = value - FRAME_EXTRA_HEIGHT;
				list->setRect(rect);
			}
			break;
		default:
			break;
	}
}
