#include "engine/Engine.h"

// One frame through the current surface. The game view, chat, panels, dialogs and overlays are
// drawn here once they exist; until then a frame is only begun and shown.
void Engine::renderFrame()
{
	if(!m_surface)
		return;
	m_surface->beginFrame();
	m_surface->endFrame();
}

// Places the sidebars, the game view and the console for the window size, once they exist.
void Engine::updateLayout()
{
}
