/*
 * Copies an image into the window's SDL surface, converted to that surface's pixel format, and
 * shows it.
 */
#include "d3dlayer/WindowPresenter.h"

#include <algorithm>

bool presentToWindow(SDL_Window* window, const TexelImage& image)
{
	SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
	if(!surface)
		return false;
	const std::int32_t width = std::min(image.width, surface->w);
	const std::int32_t height = std::min(image.height, surface->h);
	if(SDL_MUSTLOCK(surface))
		SDL_LockSurface(surface);
	// ARGB8888 names a packed 32-bit value, so on a little-endian processor blue comes first in
	// memory.
	SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, image.bytes, std::int32_t(image.rowPitch),
		surface->format->format, surface->pixels, surface->pitch);
	if(SDL_MUSTLOCK(surface))
		SDL_UnlockSurface(surface);
	SDL_UpdateWindowSurface(window);
	return true;
}
