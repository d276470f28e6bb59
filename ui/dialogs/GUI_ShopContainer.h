#pragma once

#include "gui/GUI_Container.h"

// The scrolling list of an NPC's offers, on a dark ground. A right press and release on it, also
// over a row but not on its scroll bar, opens the trade's configure menu at the release point.
class GUI_ShopContainer : public GUI_Container
{
public:
	GUI_ShopContainer(const Rect& rect, GUI_PanelWindow* owner, std::int32_t elementId);

	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override
	{
		GUI_Container::cancelPress();
		m_rightPressed = false;
	}
	void render() override;

private:
	bool m_rightPressed = false;
};
