#pragma once

#include "gui/GUI_DynamicLabel.h"
#include "gui/GUI_Element.h"

#include <cstdint>
#include <memory>
#include <string>

// One row of the NPC trade list: the offer's picture, its name and its price and weight. A left
// press selects the offer at once; a row whose texts are shortened shows them whole as a tooltip.
class GUI_ShopSelectItem : public GUI_Element
{
public:
	GUI_ShopSelectItem(const Rect& rect, const std::string& name, const std::string& priceText, std::uint16_t itemId,
		std::uint8_t subtype, std::uint64_t offerIndex, std::int32_t elementId);
	~GUI_ShopSelectItem() override;

	std::uint64_t getOfferIndex() const { return m_offerIndex; }
	const std::string& getName() const { return m_nameLabel.getFullText(); }
	const std::string& getPriceText() const { return m_priceLabel.getFullText(); }

	void setRect(const Rect& rect) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void render() override;

private:
	GUI_DynamicLabel m_nameLabel;
	GUI_DynamicLabel m_priceLabel;
	std::unique_ptr<ItemUI> m_item;
	std::uint64_t m_offerIndex;
};
