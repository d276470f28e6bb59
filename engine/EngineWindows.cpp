#include "engine/Engine.h"

#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_ToolTip.h"
#include "gui/GUI_Window.h"

#include <algorithm>

// Windows are never deleted by the code that closes them: closed dialogs and retired sidebars
// wait in the closed lists until deleteClosedWindows, so a handler may still read the window it
// has just closed.

void Engine::showDialog(GUI_Window* window, bool onTop)
{
	window->placeOnScreen(m_windowWidth, m_windowHeight);
	if(onTop)
	{
		if(m_currentDialog)
			m_waitingDialogs.insert(m_waitingDialogs.begin(), m_currentDialog);
		m_currentDialog = window;
	}
	else if(!m_currentDialog)
		m_currentDialog = window;
	else
		m_waitingDialogs.push_back(window);
}

void Engine::closeDialog(GUI_Window* window)
{
	if(std::find(m_closedDialogs.begin(), m_closedDialogs.end(), window) != m_closedDialogs.end())
		return;
	if(window == m_currentDialog)
	{
		m_currentDialog = nullptr;
		if(!m_waitingDialogs.empty())
		{
			m_currentDialog = m_waitingDialogs.front();
			m_waitingDialogs.erase(m_waitingDialogs.begin());
		}
	}
	else
		m_waitingDialogs.erase(std::remove(m_waitingDialogs.begin(), m_waitingDialogs.end(), window),
			m_waitingDialogs.end());
	m_closedDialogs.push_back(window);
}

void Engine::closeDialogs()
{
	if(m_currentDialog)
		m_closedDialogs.push_back(m_currentDialog);
	m_currentDialog = nullptr;
	m_closedDialogs.insert(m_closedDialogs.end(), m_waitingDialogs.begin(), m_waitingDialogs.end());
	m_waitingDialogs.clear();
}

void Engine::openContextMenu(GUI_ContextMenu* menu, std::int32_t x, std::int32_t y)
{
	closeContextMenu();
	m_contextMenu = menu;
	m_contextMenu->placeAt(x, y);
}

void Engine::closeContextMenu()
{
	delete m_contextMenu;
	m_contextMenu = nullptr;
}

void Engine::showToolTip(std::int32_t x, std::int32_t y, const std::string& text, std::uint32_t delay)
{
	if(!m_toolTip)
		m_toolTip = new GUI_ToolTip();
	m_toolTip->setText(x, y, text, delay);
}

void Engine::discardToolTip()
{
	delete m_toolTip;
	m_toolTip = nullptr;
}

void Engine::closeSidePanels()
{
	m_closedPanels.insert(m_closedPanels.end(), m_sidePanels.begin(), m_sidePanels.end());
	m_sidePanels.clear();
}

void Engine::deleteClosedWindows()
{
	for(GUI_Window* dialog : m_closedDialogs)
		delete dialog;
	m_closedDialogs.clear();
	for(GUI_Panel* panel : m_closedPanels)
		delete panel;
	m_closedPanels.clear();
}

// Drop and resize requests wait in the event queue; the window they name may have been closed
// since, and is then skipped.
void Engine::dropPanelWindow(GUI_PanelWindow* window, std::int32_t x, std::int32_t y)
{
	if(!GUI_PanelWindow::isLive(window))
		return;
	Rect shown = window->getRect();
	auto target = std::find_if(m_sidePanels.begin(), m_sidePanels.end(),
		[x, y](GUI_Panel* panel) { return panel->containsPoint(x, y); });
	if(target == m_sidePanels.end())
		return;
	GUI_Panel* panel = *target;
	GUI_Panel* own = window->getPanel();
	if(panel != own)
	{
		if(!window->isFreeMoving() || panel->getFreeHeight() < shown.h)
			return;
		if(own)
			own->removeWindow(window, false);
		panel->addWindow(window);
		window->setPanel(panel);
	}
	panel->insertWindowAt(window, x, y);
	window->setRect(shown, false);
}

void Engine::resizePanelWindow(GUI_PanelWindow* window, std::int32_t width, std::int32_t height)
{
	if(GUI_PanelWindow::isLive(window) && window->getPanel())
		window->getPanel()->resizeWindow(window, width, height);
}
