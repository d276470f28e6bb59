#include "ui/dialogs/GUI_ShopItem.h"

#include "game/Game.h"
#include "ui/panels/ItemSlots.h"
#include "world/ItemUI.h"

GUI_ShopItem::GUI_ShopItem(const Rect& rect, std::uint16_t itemId, std::uint16_t count, std::int32_t elementId)
{
	m_rect = rect;
	m_id = elementId;
	setItem(itemId, count);
}

GUI_ShopItem::~GUI_ShopItem() = default;

void GUI_ShopItem::setItem(std::uint16_t itemId, std::uint16_t count)
{
	// Id 0 is the empty box, whatever the type list holds there.
	m_item.reset(itemId != 0 ? ItemUI::createFromId(itemId, 1, -1) : nullptr);
	if(m_item)
		m_item->setCount(count, count > 1);
}

void GUI_ShopItem::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	m_press.move(isPointerOver(x, y, inside));
}

void GUI_ShopItem::onLButtonDown(std::int32_t, std::int32_t)
{
	m_press.press();
}

void GUI_ShopItem::onLButtonUp(std::int32_t, std::int32_t)
{
	if(m_press.release() && m_item)
		g_game.sendInspectNpcTrade(m_item->getId(), m_item->getCount());
}

void GUI_ShopItem::onRButtonDown(std::int32_t x, std::int32_t y)
{
	onLButtonDown(x, y);
}

void GUI_ShopItem::onRButtonUp(std::int32_t x, std::int32_t y)
{
	onLButtonUp(x, y);
}

void GUI_ShopItem::render()
{
	drawSlotFrame(m_rect);
	if(m_item)
		m_item->draw(m_rect.x, m_rect.y, m_rect.h);
}
