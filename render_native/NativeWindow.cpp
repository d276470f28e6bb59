/*
 * Passes the SDL window through as handle and reports adapter 0.
 */
#include "render_native/NativeWindow.h"

void* getNativeWindowHandle(SDL_Window* window)
{
	return window;
}

int getWindowAdapterIndex(SDL_Window*)
{
	return 0;
}
