#include "engine/Engine.h"

#include "engine/Globals.h"
#include "ui/dialogs/ExitWarning.h"

// The input entry points of the main loop. Routing to the context menu, dialogs, panels, the chat
// and the game view comes with the widgets; until then only the pointer position is kept.

void Engine::onKeyDown(const SDL_KeyboardEvent&)
{
}

void Engine::onKeyUp(const SDL_KeyboardEvent&)
{
}

void Engine::onTextInput(const char*)
{
}

void Engine::onLButtonDown(std::int32_t, std::int32_t)
{
}

void Engine::onLButtonUp(std::int32_t, std::int32_t)
{
}

void Engine::onRButtonDown(std::int32_t, std::int32_t)
{
}

void Engine::onRButtonUp(std::int32_t, std::int32_t)
{
}

void Engine::onMouseMove(std::int32_t x, std::int32_t y)
{
	m_mouseX = x;
	m_mouseY = y;
}

void Engine::onMouseWheel(std::int32_t, std::int32_t, bool)
{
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
