/*
 * Picks a display mode by exact match, with the desktop mode as the fallback.
 * chooseDisplayFullscreenMode gathers the list and the desktop mode from SDL and hands both to
 * chooseFullscreenMode, which asks SDL for nothing itself.
 */
#include "engine/FullscreenModeChoice.h"

#include "engine/Engine.h"

SDL_DisplayMode chooseFullscreenMode(const std::vector<SDL_DisplayMode>& modes, const SDL_DisplayMode& desktop,
	std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, std::int32_t refreshRate)
{
	for(const SDL_DisplayMode& mode : modes)
	{
		if(mode.w == width && mode.h == height && mode.refresh_rate == refreshRate &&
			Engine::displayModeBits(mode.format) == bitsPerPixel)
			return mode;
	}
	return desktop;
}

std::vector<SDL_DisplayMode> listDisplayModes(std::int32_t display)
{
	std::vector<SDL_DisplayMode> modes;
	// SDL reports an error as a negative count; the loop then does not run, and the empty list
	// leads to the desktop mode.
	const std::int32_t count = SDL_GetNumDisplayModes(display);
	for(std::int32_t index = 0; index < count; ++index)
	{
		SDL_DisplayMode mode;
		if(SDL_GetDisplayMode(display, index, &mode) == 0)
			modes.push_back(mode);
	}
	return modes;
}

bool chooseDisplayFullscreenMode(std::int32_t display, std::int32_t width, std::int32_t height,
	std::int32_t bitsPerPixel, std::int32_t refreshRate, SDL_DisplayMode* mode)
{
	SDL_DisplayMode desktop;
	// On failure *mode stays as the caller left it.
	if(SDL_GetDesktopDisplayMode(display, &desktop) != 0)
		return false;
	*mode = chooseFullscreenMode(listDisplayModes(display), desktop, width, height, bitsPerPixel, refreshRate);
	return true;
}
