/*
 * Draws one offer row and passes a press on it to the trade as an offer index. The row keeps no
 * selected state: render compares its index with npcTradeSelected, so a new selection shows at the
 * next draw.
 */
#include "ui/dialogs/GUI_ShopSelectItem.h"

#include "engine/Engine.h"
#include "gui/Skin.h"
#include "render/Surface.h"
#include "ui/dialogs/NpcTrade.h"
#include "world/ItemUI.h"

namespace
{
const std::int32_t TEXT_X = 40;
const std::int32_t NAME_Y = 7;
const std::int32_t PRICE_Y = 21;
const std::int32_t TEXT_WIDTH = 110;
const std::int32_t TEXT_HEIGHT = 14;
}

GUI_ShopSelectItem::GUI_ShopSelectItem(const Rect& rect, const std::string& name, const std::string& priceText,
	std::uint16_t itemId, std::uint8_t subtype, std::uint64_t offerIndex, std::int32_t elementId)
	: m_nameLabel(Rect(0, 0, TEXT_WIDTH, TEXT_HEIGHT), name, 0, 180, 180, 180),
	  m_priceLabel(Rect(0, 0, TEXT_WIDTH, TEXT_HEIGHT), priceText, 0, 180, 180, 180),
	  m_item(ItemUI::createFromId(itemId, subtype, -1)), m_offerIndex(offerIndex)
{
	m_id = elementId;
	// The labels are built at the origin; setRect moves them to their place in the row.
	setRect(rect);
}

// Defined here, where ItemUI is complete, because unique_ptr needs the full type to delete it.
GUI_ShopSelectItem::~GUI_ShopSelectItem() = default;

void GUI_ShopSelectItem::setRect(const Rect& rect)
{
	if(rect == m_rect)
		return;
	m_nameLabel.setRect(Rect(rect.x + TEXT_X, rect.y + NAME_Y, TEXT_WIDTH, TEXT_HEIGHT));
	m_priceLabel.setRect(Rect(rect.x + TEXT_X, rect.y + PRICE_Y, TEXT_WIDTH, TEXT_HEIGHT));
	m_rect = rect;
}

void GUI_ShopSelectItem::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	// The tooltip is needed as soon as one of the two texts is shortened, and then shows both.
	if(m_nameLabel.isFullTextShown() && m_priceLabel.isFullTextShown())
		return;
	if(isPointerOver(x, y, inside))
		g_engine.showToolTip(x, y, m_nameLabel.getFullText() + "\n" + m_priceLabel.getFullText(), TOOLTIP_DELAY_MS);
}

void GUI_ShopSelectItem::onLButtonDown(std::int32_t, std::int32_t)
{
	selectNpcTradeOffer(std::int64_t(m_offerIndex));
}

void GUI_ShopSelectItem::render()
{
	Surface& surface = *g_engine.getSurface();
	if(std::int64_t(m_offerIndex) == npcTradeSelected)
		surface.fillRect(m_rect.x, m_rect.y, m_rect.w, m_rect.h, 112, 112, 112, 255);
	// The 34-pixel frame leaves a border of one pixel round the 32-pixel item.
	surface.drawPicture(SKIN_SHEET, 186, 64, m_rect.x + 3, m_rect.y + 1, 34, 34);
	if(m_item)
		m_item->draw(m_rect.x + 4, m_rect.y + 2, 32);
	m_nameLabel.render();
	m_priceLabel.render();
}
