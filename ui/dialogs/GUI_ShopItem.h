#pragma once

#include "ui/dialogs/GUI_FramedItem.h"

#include <cstdint>

// A framed item picture of the NPC trade window: the trade's currency, or the chosen offer with
// the chosen amount. A click on it asks the server to describe the item with its count.
class GUI_ShopItem : public GUI_FramedItem
{
public:
	// Item id 0, or an id without a type, shows only the frame.
	GUI_ShopItem(const Rect& rect, std::uint16_t itemId, std::uint16_t count, std::int32_t elementId);

	void setItem(std::uint16_t itemId, std::uint16_t count);

protected:
	void onInspect() override;
};
