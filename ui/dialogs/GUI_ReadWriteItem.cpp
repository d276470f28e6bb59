/*
 * Draws an item with the element's height as its size, leaving the width unused, and deletes it
 * with the element.
 */
#include "ui/dialogs/GUI_ReadWriteItem.h"

#include "world/ItemUI.h"

GUI_ReadWriteItem::GUI_ReadWriteItem(const Rect& rect, ItemUI* item, std::int32_t elementId) : m_item(item)
{
	m_rect = rect;
	m_id = elementId;
}

GUI_ReadWriteItem::~GUI_ReadWriteItem()
{
	delete m_item;
}

void GUI_ReadWriteItem::render()
{
	if(m_item)
		m_item->draw(m_rect.x, m_rect.y, m_rect.h);
}
