#include "render/OpenglShared.h"

#include "engine/Engine.h"

#include <SDL.h>

std::int32_t getOpenglDrawableHeight()
{
	std::int32_t width = 0;
	std::int32_t height = 0;
	SDL_GL_GetDrawableSize(g_engine.getWindow(), &width, &height);
	return height;
}
