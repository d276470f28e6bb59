#pragma once

#include "gui/GUI_Container.h"

// The two item columns of the player trade window, with a divider between them.
class GUI_TradeContainer : public GUI_Container
{
public:
	GUI_TradeContainer(const Rect& rect, GUI_PanelWindow* owner, std::int32_t elementId);

	// Deletes the items of one side's offer; the scroll range follows.
	void removeOffer(bool counterOffer);

	void render() override;
};
