#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// The mode a full-screen window takes on a display: the first of the display's modes that matches
// the stored full-screen mode (size, refresh rate, and bits per pixel as Engine::displayModeBits
// counts them), else the display's desktop mode. A stored mode the display lacks (one saved on
// another screen) would leave the window at that size, larger than the screen, and black.
SDL_DisplayMode chooseFullscreenMode(const std::vector<SDL_DisplayMode>& modes, const SDL_DisplayMode& desktop,
	std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, std::int32_t refreshRate);

// The modes a display of the system offers, in the order SDL lists them.
std::vector<SDL_DisplayMode> listDisplayModes(std::int32_t display);

// The choice above for a display of the system; false when SDL cannot tell its desktop mode.
bool chooseDisplayFullscreenMode(std::int32_t display, std::int32_t width, std::int32_t height,
	std::int32_t bitsPerPixel, std::int32_t refreshRate, SDL_DisplayMode* mode);
