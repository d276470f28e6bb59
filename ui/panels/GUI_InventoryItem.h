#pragma once

#include "gui/GUI_Element.h"

#include <cstdint>

// One equipment slot of the inventory panel. It draws what the player wears there (or the slot's
// empty picture) straight from the session every frame, starts a drag of that item and takes a
// drop onto the slot. Clicks without a drag are the engine's: it finds the item through hitTest.
class GUI_InventoryItem : public GUI_Element
{
public:
	// The empty picture is a skin cell of the slot's size.
	GUI_InventoryItem(const Rect& rect, std::int32_t emptyX, std::int32_t emptyY, std::uint8_t slot,
		std::int32_t elementId);
	ItemUI* hitTest(std::int32_t x, std::int32_t y) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void render() override;

private:
	std::int32_t m_emptyX;
	std::int32_t m_emptyY;
	std::uint8_t m_slot;
	// A drag is over the slot.
	bool m_hovered = false;
};
