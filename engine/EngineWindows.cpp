#include "engine/Engine.h"

#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_Window.h"

// Windows are never deleted by the code that closes them: closed dialogs and retired sidebars
// wait in the closed lists until deleteClosedWindows, so a handler may still read the window it
// has just closed.

void Engine::closeDialogs()
{
	if(m_currentDialog)
		m_closedDialogs.push_back(m_currentDialog);
	m_currentDialog = nullptr;
	m_closedDialogs.insert(m_closedDialogs.end(), m_waitingDialogs.begin(), m_waitingDialogs.end());
	m_waitingDialogs.clear();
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

// Moving and resizing docked panel windows comes with the side panels.
void Engine::dropPanelWindow(GUI_PanelWindow*, std::int32_t, std::int32_t)
{
}

void Engine::resizePanelWindow(GUI_PanelWindow*, std::int32_t, std::int32_t)
{
}
