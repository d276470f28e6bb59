#pragma once

#include "gui/GUI_Element.h"

// The thin frame around a group of widgets; it draws nothing inside.
class GUI_Grouper : public GUI_Element
{
public:
	GUI_Grouper(const Rect& rect, std::int32_t elementId)
	{
		m_rect = rect;
		m_id = elementId;
	}

	void render() override;
};
