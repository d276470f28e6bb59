#include "engine/Engine.h"

#include "engine/Globals.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/ExitWarning.h"

// The input entry points of the main loop. An open context menu takes the pointer alone and
// swallows keys, presses and wheel steps. Otherwise every event but typed text discards the
// tooltip first, then goes to the current dialog, or out of the game to the main menu, which
// takes no keys. Presses and wheel steps reach a window only inside it; releases reach it
// wherever they are, so a press that left the window still ends. The side panels, the chat and the
// game view come later in the order.

GUI_Window* Engine::getInputWindow() const
{
	if(m_currentDialog)
		return m_currentDialog;
	return m_inGame ? nullptr : m_mainMenuWindow;
}

void Engine::onKeyDown(const SDL_KeyboardEvent& event)
{
	if(m_contextMenu)
		return;
	discardToolTip();
	if(m_currentDialog)
		m_currentDialog->onKeyDown(event);
}

void Engine::onKeyUp(const SDL_KeyboardEvent& event)
{
	if(m_contextMenu)
		return;
	discardToolTip();
	if(m_currentDialog)
		m_currentDialog->onKeyUp(event);
}

void Engine::onTextInput(const char* text)
{
	if(GUI_Window* window = getInputWindow())
		window->onTextInput(text);
}

void Engine::onLButtonDown(std::int32_t x, std::int32_t y)
{
	if(m_contextMenu)
		return;
	discardToolTip();
	GUI_Window* window = getInputWindow();
	if(window && window->containsPoint(x, y))
		window->onLButtonDown(x, y);
}

void Engine::onLButtonUp(std::int32_t x, std::int32_t y)
{
	if(m_contextMenu)
	{
		m_contextMenu->onClick(x, y);
		closeContextMenu();
		return;
	}
	discardToolTip();
	if(GUI_Window* window = getInputWindow())
		window->onLButtonUp(x, y);
}

void Engine::onRButtonDown(std::int32_t x, std::int32_t y)
{
	if(m_contextMenu)
		return;
	discardToolTip();
	GUI_Window* window = getInputWindow();
	if(window && window->containsPoint(x, y))
		window->onRButtonDown(x, y);
}

void Engine::onRButtonUp(std::int32_t x, std::int32_t y)
{
	if(m_contextMenu)
	{
		closeContextMenu();
		return;
	}
	discardToolTip();
	if(GUI_Window* window = getInputWindow())
		window->onRButtonUp(x, y);
}

void Engine::onMouseMove(std::int32_t x, std::int32_t y)
{
	m_mouseX = x;
	m_mouseY = y;
	if(m_contextMenu)
	{
		m_contextMenu->onMouseMove(x, y, m_contextMenu->containsPoint(x, y));
		return;
	}
	discardToolTip();
	if(GUI_Window* window = getInputWindow())
		window->onMouseMove(x, y, window->containsPoint(x, y));
}

void Engine::onMouseWheel(std::int32_t x, std::int32_t y, bool up)
{
	if(m_contextMenu)
		return;
	discardToolTip();
	GUI_Window* window = getInputWindow();
	if(window && window->containsPoint(x, y))
		window->onMouseWheel(x, y, up);
}

void Engine::onQuitRequest()
{
	if(m_inGame)
	{
		openExitWarning();
		return;
	}
	// The current frame finishes, then both loops end and the program shuts down normally.
	g_running = false;
	g_surfaceLoopActive = false;
}
