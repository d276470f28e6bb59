/*
 * Keeps an item's side and index from construction and sends both when the item is inspected.
 */
#include "ui/dialogs/GUI_TradeItem.h"

#include "game/Game.h"

GUI_TradeItem::GUI_TradeItem(const Rect& rect, ItemUI* item, std::uint8_t index, bool counterOffer,
	std::int32_t elementId)
	: GUI_FramedItem(rect, item, elementId), m_index(index), m_counterOffer(counterOffer)
{
}

void GUI_TradeItem::onInspect()
{
	g_game.sendInspectTrade(m_counterOffer, m_index);
}
