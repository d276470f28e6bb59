#pragma once

#include "gui/GUI_Element.h"
#include "gui/PressTracker.h"

#include <cstdint>
#include <memory>

// One offered item of the player trade window. A click of either button that starts and ends on
// it asks the server to describe the item.
class GUI_TradeItem : public GUI_Element
{
public:
	// Takes ownership of the item, which may be null.
	GUI_TradeItem(const Rect& rect, ItemUI* item, std::uint8_t index, bool counterOffer, std::int32_t elementId);
	~GUI_TradeItem() override;

	const ItemUI* getItem() const { return m_item.get(); }
	bool isCounterOffer() const { return m_counterOffer; }

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void render() override;

private:
	std::unique_ptr<ItemUI> m_item;
	PressTracker m_press;
	std::uint8_t m_index;
	bool m_counterOffer;
};
