#include "ui/dialogs/GUI_TradeItem.h"

#include "game/Game.h"
#include "ui/panels/ItemSlots.h"
#include "world/ItemUI.h"

GUI_TradeItem::GUI_TradeItem(const Rect& rect, ItemUI* item, std::uint8_t index, bool counterOffer,
	std::int32_t elementId)
	: m_item(item), m_index(index), m_counterOffer(counterOffer)
{
	m_rect = rect;
	m_id = elementId;
}

GUI_TradeItem::~GUI_TradeItem() = default;

void GUI_TradeItem::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	m_press.move(isPointerOver(x, y, inside));
}

void GUI_TradeItem::onLButtonDown(std::int32_t, std::int32_t)
{
	m_press.press();
}

void GUI_TradeItem::onLButtonUp(std::int32_t, std::int32_t)
{
	if(m_press.release())
		g_game.sendInspectTrade(m_counterOffer, m_index);
}

void GUI_TradeItem::onRButtonDown(std::int32_t x, std::int32_t y)
{
	onLButtonDown(x, y);
}

void GUI_TradeItem::onRButtonUp(std::int32_t x, std::int32_t y)
{
	onLButtonUp(x, y);
}

void GUI_TradeItem::render()
{
	drawSlotFrame(m_rect);
	if(m_item)
		m_item->draw(m_rect.x, m_rect.y, m_rect.h);
}
