#include "render/SurfaceSoftware.h"

#include "engine/Engine.h"
#include "foundation/DebugLog.h"

#include <SDL.h>
#include <string>

SurfaceSoftware::SurfaceSoftware() : SurfaceStandIn("Software")
{
	// A window made for OpenGL or Vulkan cannot hand out a plain surface.
	g_engine.recreateWindow(false, false);
}

bool SurfaceSoftware::createDevice()
{
	if(!SDL_GetWindowSurface(g_engine.getWindow()))
	{
		DebugLog::addLogLine(DEBUG_LOG_INFORMATION, std::string("Software: no window surface: ") + SDL_GetError());
		return false;
	}
	return true;
}

void SurfaceSoftware::endFrame()
{
	// The window surface is replaced when the window is resized, so it is fetched every frame.
	SDL_Window* window = g_engine.getWindow();
	SDL_Surface* screen = SDL_GetWindowSurface(window);
	if(!screen)
		return;
	SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
	SDL_UpdateWindowSurface(window);
}
