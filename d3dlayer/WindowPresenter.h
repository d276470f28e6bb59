#pragma once

#include "d3dlayer/Pipeline.h"

#include <SDL.h>

// Shows a blue-green-red-alpha image in the window through its SDL surface, cut to the smaller of
// the two sizes. False when the window has no surface.
bool presentToWindow(SDL_Window* window, const TexelImage& image);
