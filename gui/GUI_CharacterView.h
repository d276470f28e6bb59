#pragma once

#include "gui/GUI_Element.h"

// The summary box of the character list: the selected character's outfit facing south, and beside
// it the level, hit points, mana and vocation. It keeps nothing of its own and draws whatever
// entry the engine has selected, so it follows the list from frame to frame. It takes no input.
class GUI_CharacterView : public GUI_Element
{
public:
	GUI_CharacterView(const Rect& rect, std::int32_t elementId)
	{
		m_rect = rect;
		m_id = elementId;
	}

	void render() override;
};
