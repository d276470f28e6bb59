#pragma once

#include "gui/GUI_Element.h"

// The item whose text a text window shows, drawn without a frame. It owns the item, which may be
// missing.
class GUI_ReadWriteItem : public GUI_Element
{
public:
	GUI_ReadWriteItem(const Rect& rect, ItemUI* item, std::int32_t elementId);
	~GUI_ReadWriteItem() override;

	void render() override;

private:
	ItemUI* m_item;
};
