#pragma once

#include "ui/dialogs/GUI_FramedItem.h"

#include <cstdint>

// One offered item of the player trade window. A click on it asks the server to describe the
// item at its place in its side's offer.
class GUI_TradeItem : public GUI_FramedItem
{
public:
	// Takes ownership of the item, which may be null.
	GUI_TradeItem(const Rect& rect, ItemUI* item, std::uint8_t index, bool counterOffer, std::int32_t elementId);

	bool isCounterOffer() const { return m_counterOffer; }

protected:
	void onInspect() override;

private:
	std::uint8_t m_index;
	bool m_counterOffer;
};
