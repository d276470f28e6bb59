/*
 * Manages the windows laid over and beside the game view. One dialog is current and the rest queue
 * in m_waitingDialogs; closing the current one brings up the front of that queue. Closed dialogs
 * and retired sidebars move to closed lists, and deleteClosedWindows frees them later, while
 * context menus, tool tips and single panel windows are deleted at once. The ids, heights and
 * sidebars of panel windows are kept in the same members the settings table loads and saves, so
 * noteOpenWindows has to run while the sidebars still exist.
 */
#include "engine/Engine.h"

#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_ToolTip.h"
#include "gui/GUI_Window.h"
#include "ui/panels/SidebarWindows.h"

#include <algorithm>

namespace
{
// Container windows and the two trade windows are never reopened; ids up to 25 are kept for
// kinds of window to come, and no window has the id 13.
const std::int32_t LAST_REMEMBERED_WINDOW_ID = 25;
const std::int32_t UNUSED_WINDOW_ID = 13;

// Decides which panel windows noteOpenWindows records; an id of 26 or more, such as a container's,
// fails the upper bound.
bool isRemembered(std::int32_t panelWindowId)
{
	return panelWindowId >= PANEL_WINDOW_INVENTORY && panelWindowId <= LAST_REMEMBERED_WINDOW_ID &&
	       panelWindowId != PANEL_WINDOW_PLAYER_TRADE && panelWindowId != PANEL_WINDOW_NPC_TRADE &&
	       panelWindowId != UNUSED_WINDOW_ID;
}
}

// Windows are never deleted by the code that closes them: closed dialogs and retired sidebars
// wait in the closed lists until deleteClosedWindows, so a handler may still read the window it
// has just closed.

void Engine::showDialog(GUI_Window* window, bool onTop)
{
	window->placeOnScreen(m_windowWidth, m_windowHeight);
	if(onTop)
	{
		// The covered dialog goes to the front of the queue, so closing the new one brings it back
		// before the others that wait.
		if(m_currentDialog)
			m_waitingDialogs.insert(m_waitingDialogs.begin(), m_currentDialog);
		m_currentDialog = window;
	}
	else if(!m_currentDialog)
		m_currentDialog = window;
	else
		m_waitingDialogs.push_back(window);
}

// Closed dialogs are not found, even before they are deleted, because closing takes them out of
// both places searched here.
GUI_Window* Engine::findDialog(std::int32_t dialogType) const
{
	if(m_currentDialog && m_currentDialog->getDialogType() == dialogType)
		return m_currentDialog;
	for(GUI_Window* dialog : m_waitingDialogs)
		if(dialog->getDialogType() == dialogType)
			return dialog;
	return nullptr;
}

std::size_t Engine::countDialogs(std::int32_t dialogType) const
{
	std::size_t count = m_currentDialog && m_currentDialog->getDialogType() == dialogType ? 1 : 0;
	for(const GUI_Window* dialog : m_waitingDialogs)
		count += dialog->getDialogType() == dialogType ? 1 : 0;
	return count;
}

// A second close of the same dialog would delete it twice.
void Engine::closeDialog(GUI_Window* window)
{
	if(!window || window->isClosed())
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
	window->markClosed();
	m_closedDialogs.push_back(window);
}

// The current dialog joins the queue first so that one pass marks them all; a later closeDialog on
// one of them then returns early.
void Engine::closeDialogs()
{
	if(m_currentDialog)
		m_waitingDialogs.insert(m_waitingDialogs.begin(), m_currentDialog);
	m_currentDialog = nullptr;
	for(GUI_Window* window : m_waitingDialogs)
		window->markClosed();
	m_closedDialogs.insert(m_closedDialogs.end(), m_waitingDialogs.begin(), m_waitingDialogs.end());
	m_waitingDialogs.clear();
}

// Takes ownership of the menu; the previous one is deleted at once, so no pointer to it may be
// used afterwards.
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


void Engine::deleteClosedWindows()
{
	for(GUI_Window* dialog : m_closedDialogs)
	{
		// Must come before the delete, while the pointer is still valid to compare.
		forgetPressWindow(dialog);
		delete dialog;
	}
	m_closedDialogs.clear();
	for(GUI_Panel* panel : m_closedPanels)
		delete panel;
	m_closedPanels.clear();
}

// Drop and resize requests wait in the event queue; the window they name may have been closed
// since, and then comes as nullptr and is skipped.
void Engine::dropPanelWindow(GUI_PanelWindow* window, std::int32_t x, std::int32_t y)
{
	if(!window)
		return;
	auto target = std::find_if(m_sidePanels.begin(), m_sidePanels.end(),
		[x, y](GUI_Panel* panel) { return panel->containsPoint(x, y); });
	if(target == m_sidePanels.end())
		return;
	GUI_Panel* panel = *target;
	GUI_Panel* own = window->getPanel();
	if(panel != own)
	{
		// Only a move to another sidebar needs free room: a window 120 high stays where it is if
		// the target has 100 left. A drop within its own sidebar goes straight to the
		// repositioning below.
		if(!window->isFreeMoving() || panel->getFreeHeight() < window->getRect().h)
			return;
		if(own)
			own->removeWindow(window, false);
		panel->addWindow(window);
		window->setPanel(panel);
	}
	panel->insertWindowAt(window, x, y);
}

void Engine::resizePanelWindow(GUI_PanelWindow* window, std::int32_t width, std::int32_t height)
{
	if(window && window->getPanel())
		window->getPanel()->resizeWindow(window, width, height);
}

void Engine::noteOpenWindows()
{
	// With no sidebars the earlier list stands, so a call after closeSidePanels does not empty
	// what will be saved.
	if(m_sidePanels.empty())
		return;
	m_reopenWindows.clear();
	for(GUI_Panel* panel : m_sidePanels)
		for(GUI_PanelWindow* window : panel->getWindows())
		{
			std::int32_t id = window->getId();
			if(!isRemembered(id))
				continue;
			// The settings file writes this sidebar only for an id that also has a saved height.
			m_savedWindowPanels[std::uint32_t(id)] = panel->getId();
			m_reopenWindows.push_back(std::uint32_t(id));
		}
}

void Engine::closeSidePanels()
{
	noteOpenWindows();
	m_closedPanels.insert(m_closedPanels.end(), m_sidePanels.begin(), m_sidePanels.end());
	m_sidePanels.clear();
}

// A sidebarId of -1 means any sidebar; a named one that is absent or cannot make room gives false,
// with no other tried. On false the window has not been moved, and the caller still has to deal
// with it.
bool Engine::dockPanelWindow(GUI_PanelWindow* window, std::int32_t sidebarId)
{
	std::int32_t height = window->getDockedRect().h;
	GUI_Panel* target = nullptr;
	if(sidebarId != -1)
	{
		auto named = std::find_if(m_sidePanels.begin(), m_sidePanels.end(),
			[sidebarId](GUI_Panel* panel) { return panel->getId() == sidebarId; });
		if(named != m_sidePanels.end() && ((*named)->getFreeHeight() >= height || (*named)->tryAddWindow(window)))
			target = *named;
	}
	else
	{
		// Free room is preferred to shrinking: for a height of 150, sidebars with 100 and 200 free
		// give the second.
		for(GUI_Panel* panel : m_sidePanels)
			if(panel->getFreeHeight() >= height)
			{
				target = panel;
				break;
			}
		// None has the room: the first that can make it, by shrinking the window or its neighbours.
		for(size_t i = 0; !target && i < m_sidePanels.size(); ++i)
			if(m_sidePanels[i]->tryAddWindow(window))
				target = m_sidePanels[i];
	}
	if(!target)
		return false;
	if(GUI_Panel* old = window->getPanel())
		old->removeWindow(window, false);
	target->addWindow(window);
	window->setPanel(target);
	return true;
}

GUI_PanelWindow* Engine::findPanelWindow(std::int32_t panelWindowId) const
{
	for(GUI_Panel* panel : m_sidePanels)
		if(GUI_PanelWindow* window = panel->findWindow(panelWindowId))
			return window;
	return nullptr;
}

// The window is gone on return, unlike a closed dialog, so the caller must not touch it again.
void Engine::closePanelWindow(GUI_PanelWindow* window)
{
	for(GUI_Panel* panel : m_sidePanels)
		panel->removeWindow(window, false);
	delete window;
}

// The height in use, not the full one: 600 high with 250 free gives 350.
std::int32_t Engine::getMainPanelHeight() const
{
	for(GUI_Panel* panel : m_sidePanels)
		if(panel->getId() == FIXED_RIGHT_SIDEBAR_ID)
			return panel->getRect().h - panel->getFreeHeight();
	return 0;
}

std::int32_t Engine::getSavedWindowHeight(std::uint32_t panelWindowId) const
{
	auto found = m_savedWindowHeights.find(panelWindowId);
	return found == m_savedWindowHeights.end() ? 0 : found->second;
}

// Each entry serves once: a second call gives -1, which dockPanelWindow takes as any sidebar.
std::int32_t Engine::takeSavedWindowPanel(std::uint32_t panelWindowId)
{
	auto found = m_savedWindowPanels.find(panelWindowId);
	if(found == m_savedWindowPanels.end())
		return -1;
	std::int32_t sidebarId = found->second;
	m_savedWindowPanels.erase(found);
	return sidebarId;
}
