/*
 * Keeps the items of both trade sides in one list, tells them apart by their counter-offer flag,
 * and draws the divider over them.
 */
#include "ui/dialogs/GUI_TradeContainer.h"

#include "engine/Engine.h"
#include "gui/Skin.h"
#include "render/Surface.h"
#include "ui/dialogs/GUI_TradeItem.h"

#include <vector>

namespace
{
const std::int32_t DIVIDER_X = 77;
}

GUI_TradeContainer::GUI_TradeContainer(const Rect& rect, GUI_PanelWindow* owner, std::int32_t elementId)
	: GUI_Container(rect, owner, elementId)
{
}

void GUI_TradeContainer::removeOffer(bool counterOffer)
{
	// The matches are collected first, because removing a child while walking the list would
	// disturb the iteration.
	std::vector<GUI_Element*> stale;
	for(GUI_Element* child : m_children.items())
	{
		auto* item = dynamic_cast<GUI_TradeItem*>(child);
		if(item && item->isCounterOffer() == counterOffer)
			stale.push_back(child);
	}
	for(GUI_Element* child : stale)
		removeChild(child, true);
}

void GUI_TradeContainer::render()
{
	if(!m_visible)
		return;
	GUI_Container::render();
	g_engine.getSurface()->drawPictureTiled(SKIN_SHEET, 258, 0, 2, 96, m_rect.x + DIVIDER_X, m_rect.y, 2, m_rect.h);
}
