#pragma once

#include "gui/GUI_Element.h"
#include "gui/PressTracker.h"

#include <cstdint>
#include <memory>

// An item picture in a slot frame, as the trade windows show their goods: a click of either
// button that starts and ends on it asks the server to describe the item, each kind of box in
// its own way.
class GUI_FramedItem : public GUI_Element
{
public:
	~GUI_FramedItem() override;

	// Null when empty.
	const ItemUI* getItem() const { return m_item.get(); }

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override { m_press.cancel(); }
	void render() override;

protected:
	// Takes ownership of the item, which may be null.
	GUI_FramedItem(const Rect& rect, ItemUI* item, std::int32_t elementId);
	// A click that started and ended on the box.
	virtual void onInspect() = 0;

	std::unique_ptr<ItemUI> m_item;

private:
	PressTracker m_press;
};
