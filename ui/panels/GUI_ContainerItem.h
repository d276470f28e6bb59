#pragma once

#include "gui/GUI_Element.h"

#include <cstddef>
#include <cstdint>

// One slot of a container window: draws the item at its place on the shown page, starts a drag
// of it and takes drops, empty slots included.
class GUI_ContainerItem : public GUI_Element
{
public:
	GUI_ContainerItem(const Rect& rect, std::uint8_t containerIndex, std::size_t slot, std::int32_t elementId);
	ItemUI* hitTest(std::int32_t x, std::int32_t y) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void render() override;

private:
	ItemUI* item() const;

	std::size_t m_slot;
	std::uint8_t m_containerIndex;
	bool m_dropHover = false;
};
