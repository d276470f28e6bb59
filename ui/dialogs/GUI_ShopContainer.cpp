/*
 * Turns a right press and release inside the list into the trade menu. The press sets a flag that
 * the release tests and clears, so a release alone opens nothing.
 */
#include "ui/dialogs/GUI_ShopContainer.h"

#include "engine/Engine.h"
#include "render/Surface.h"
#include "ui/dialogs/NpcTrade.h"

GUI_ShopContainer::GUI_ShopContainer(const Rect& rect, GUI_PanelWindow* owner, std::int32_t elementId)
	: GUI_Container(rect, owner, elementId)
{
}

void GUI_ShopContainer::onRButtonDown(std::int32_t x, std::int32_t y)
{
	if(!m_visible)
		return;
	// Returning before the flag is set keeps a press on the scroll bar from leading to the menu.
	if(m_scrollBar.containsPoint(x, y))
	{
		m_scrollBar.onRButtonDown(x, y);
		return;
	}
	m_rightPressed = true;
	GUI_Container::onRButtonDown(x, y);
}

void GUI_ShopContainer::onRButtonUp(std::int32_t x, std::int32_t y)
{
	// Hidden, the list has cancelled the press.
	GUI_Container::onRButtonUp(x, y);
	if(m_rightPressed && containsPoint(x, y))
		openNpcTradeMenu(x, y);
	m_rightPressed = false;
}

void GUI_ShopContainer::render()
{
	if(!m_visible)
		return;
	g_engine.getSurface()->fillRect(m_rect.x, m_rect.y, m_rect.w, m_rect.h, 64, 64, 64, 255);
	GUI_Container::render();
}
