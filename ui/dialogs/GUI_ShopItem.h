#pragma once

#include "gui/GUI_Element.h"
#include "gui/PressTracker.h"

#include <cstdint>
#include <memory>

// A framed item picture of the NPC trade window: the trade's currency, or the chosen offer with
// the chosen amount. A click of either button that starts and ends on it asks the server to
// describe the item.
class GUI_ShopItem : public GUI_Element
{
public:
	// Item id 0, or an id without a type, shows only the frame.
	GUI_ShopItem(const Rect& rect, std::uint16_t itemId, std::uint16_t count, std::int32_t elementId);
	~GUI_ShopItem() override;

	void setItem(std::uint16_t itemId, std::uint16_t count);
	// Null when empty.
	const ItemUI* getItem() const { return m_item.get(); }

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void render() override;

private:
	std::unique_ptr<ItemUI> m_item;
	PressTracker m_press;
};
