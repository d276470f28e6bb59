#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// A display mode the full-screen setting can hold.
struct FullscreenMode
{
	std::int32_t m_width;
	std::int32_t m_height;
	std::int32_t m_bitsPerPixel;
	std::int32_t m_refreshRate;
};

// Where the display modes of the engine window's screen come from: SDL, unless a test installs a
// list of its own (null restores SDL).
using DisplayModeSource = std::vector<SDL_DisplayMode> (*)();
void setDisplayModeSource(DisplayModeSource source);

// The 24- and 32-bit modes of the engine window's screen, in the order the screen reports them.
std::vector<FullscreenMode> listFullscreenModes();
