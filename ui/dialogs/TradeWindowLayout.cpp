/*
 * Keeps the list and the bottom section of a docked trade window in step with its height. The
 * handler finds the window by its panel id, then minimises it, refits it, or hands it back so the
 * caller can treat the event as its own.
 */
#include "ui/dialogs/TradeWindowLayout.h"

#include "engine/Engine.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_Content.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/panels/SidebarWindowFrame.h"

namespace
{
void fitToHeight(GUI_PanelWindow& window, const TradeWindowFrame& frame, std::int32_t height,
	std::int32_t listHeightLess)
{
	if(GUI_Element* list = window.findChild(frame.m_parts.m_list))
	{
		Rect rect = list->getRect();
		// At a height of 200 with 60 to leave out, the list becomes 140 tall.
		rect.h = height - listHeightLess;
		list->setRect(rect);
	}
	if(GUI_Element* section = window.findChild(frame.m_parts.m_bottomSection))
	{
		Rect rect = section->getRect();
		// Measured from the window's own top: at y 100, height 200 and distance 50 the section
		// starts at 250.
		rect.y = window.getRect().y + height - frame.m_bottomFromBottom;
		section->setRect(rect);
	}
}

void toggleMinimisedWindow(GUI_PanelWindow& window, const TradeWindowParts& parts)
{
	toggleMinimised(window, window.findChildAs<GUI_Container>(parts.m_list),
		window.findChildAs<GUI_Content>(parts.m_topSection), parts.m_minimiseButton);
	// toggleMinimised is not given this section, so it follows the docked height, read after the
	// toggle: under 20 pixels counts as minimised.
	if(auto* section = window.findChildAs<GUI_Content>(parts.m_bottomSection))
		window.getDockedRect().h < 20 ? section->hide() : section->show();
}
}

GUI_PanelWindow* handleTradeWindowFrame(const TradeWindowFrame& frame, std::uint32_t eventId, std::int32_t value,
	std::int32_t listHeightLess)
{
	GUI_PanelWindow* window = g_engine.findPanelWindow(frame.m_panelWindowId);
	if(!window)
		return nullptr;
	if(eventId == frame.m_minimiseEvent)
		toggleMinimisedWindow(*window, frame.m_parts);
	else if(eventId == frame.m_heightEvent)
		fitToHeight(*window, frame, value, listHeightLess);
	else
		return window;
	return nullptr;
}
