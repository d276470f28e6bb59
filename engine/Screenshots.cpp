#include "engine/Engine.h"

// Screenshots: the file name is made from the local time and the picture is read from the surface
// between frames. Until the bitmap writer is in place no file is written.

void Engine::takeScreenshot()
{
}

void Engine::saveScreenshot(char* fileName, std::uint32_t)
{
	SDL_free(fileName);
}
