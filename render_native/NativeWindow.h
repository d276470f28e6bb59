#pragma once

#include <SDL.h>

// What SDL tells only on Windows: the window's native handle and the display adapter it stands
// on. Elsewhere the Direct3D layer takes the SDL window itself as the handle, and there is one
// adapter.
void* getNativeWindowHandle(SDL_Window* window);
int getWindowAdapterIndex(SDL_Window* window);
