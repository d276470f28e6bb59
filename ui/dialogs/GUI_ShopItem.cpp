/*
 * Builds the framed item from an id and a count, and sends both when it is inspected; an empty box
 * sends nothing.
 */
#include "ui/dialogs/GUI_ShopItem.h"

#include "game/Game.h"
#include "world/ItemUI.h"

GUI_ShopItem::GUI_ShopItem(const Rect& rect, std::uint16_t itemId, std::uint16_t count, std::int32_t elementId)
	: GUI_FramedItem(rect, nullptr, elementId)
{
	setItem(itemId, count);
}

void GUI_ShopItem::setItem(std::uint16_t itemId, std::uint16_t count)
{
	// Id 0 is the empty box, whatever the type list holds there.
	m_item.reset(itemId != 0 ? ItemUI::createFromId(itemId, 1, -1) : nullptr);
	// An id without a type leaves no item to count.
	if(m_item)
		m_item->setCount(count, count > 1);
}

void GUI_ShopItem::onInspect()
{
	if(m_item)
		g_game.sendInspectNpcTrade(m_item->getId(), m_item->getCount());
}
