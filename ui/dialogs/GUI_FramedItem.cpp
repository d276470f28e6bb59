/*
 * Draws an item in a slot frame and turns a completed press of either button into onInspect().
 */
#include "ui/dialogs/GUI_FramedItem.h"

#include "ui/panels/ItemSlots.h"
#include "world/ItemUI.h"

GUI_FramedItem::GUI_FramedItem(const Rect& rect, ItemUI* item, std::int32_t elementId) : m_item(item)
{
	m_rect = rect;
	m_id = elementId;
}

// Defined here, where ItemUI.h is included, because unique_ptr needs the complete type to delete
// the item.
GUI_FramedItem::~GUI_FramedItem() = default;

void GUI_FramedItem::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	m_press.move(isPointerOver(x, y, inside));
}

void GUI_FramedItem::onLButtonDown(std::int32_t, std::int32_t)
{
	m_press.press();
}

void GUI_FramedItem::onLButtonUp(std::int32_t, std::int32_t)
{
	if(m_press.release())
		onInspect();
}

void GUI_FramedItem::onRButtonDown(std::int32_t x, std::int32_t y)
{
	// Goes through the virtual left-button method, so a subclass overriding that changes both
	// buttons.
	onLButtonDown(x, y);
}

void GUI_FramedItem::onRButtonUp(std::int32_t x, std::int32_t y)
{
	onLButtonUp(x, y);
}

void GUI_FramedItem::render()
{
	drawSlotFrame(m_rect);
	if(m_item)
		m_item->draw(m_rect.x, m_rect.y, m_rect.h);
}
