#pragma once

#include <SDL.h>

// The key-down event SDL gives for a press of the key.
SDL_KeyboardEvent keyDown(SDL_Keycode key);
