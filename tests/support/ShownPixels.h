#pragma once

#include <SDL.h>
#include <cstdint>

// A pixel's colour as the X server shows it, 8 bits a channel; -1 in each where it cannot be read.
struct ShownColor
{
	std::int32_t red = -1;
	std::int32_t green = -1;
	std::int32_t blue = -1;
};

// Reads a pixel of an SDL window on X through SDL's own connection to the server: what the player
// sees there, whatever the back end believes it drew. Channels wider than 8 bits are cut to 8.
ShownColor shownPixel(SDL_Window* window, std::int32_t x, std::int32_t y);
