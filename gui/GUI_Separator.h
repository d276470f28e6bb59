#pragma once

#include "gui/GUI_Element.h"

// A horizontal skin strip between groups of widgets, built two pixels high.
class GUI_Separator : public GUI_Element
{
public:
	GUI_Separator(const Rect& rect, std::int32_t elementId)
	{
		m_rect = rect;
		m_id = elementId;
	}

	void render() override;
};
