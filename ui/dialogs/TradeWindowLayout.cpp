#include "ui/dialogs/TradeWindowLayout.h"

#include "gui/GUI_Container.h"
#include "gui/GUI_Content.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/panels/SidebarWindowFrame.h"

void fitTradeWindowToHeight(GUI_PanelWindow& window, const TradeWindowParts& parts, std::int32_t height,
	std::int32_t listHeightLess, std::int32_t bottomFromBottom)
{
	if(GUI_Element* list = window.findChild(parts.m_list))
	{
		Rect rect = list->getRect();
		rect.h = height - listHeightLess;
		list->setRect(rect);
	}
	if(GUI_Element* section = window.findChild(parts.m_bottomSection))
	{
		Rect rect = section->getRect();
		rect.y = window.getRect().y + height - bottomFromBottom;
		section->setRect(rect);
	}
}

void toggleMinimisedTradeWindow(GUI_PanelWindow& window, const TradeWindowParts& parts)
{
	toggleMinimised(window, window.findChildAs<GUI_Container>(parts.m_list),
		window.findChildAs<GUI_Content>(parts.m_topSection), parts.m_minimiseButton);
	if(auto* section = window.findChildAs<GUI_Content>(parts.m_bottomSection))
		window.getDockedRect().h < 20 ? section->hide() : section->show();
}
