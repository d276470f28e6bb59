#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// The key-down event SDL gives for a press of the key.
SDL_KeyboardEvent keyDown(SDL_Keycode key);

// A press of the key in its place with the modifiers, and its release, each through SDL's queue and
// the main loop's drain, as a frame reads them. SDL gives the key the code of the character the
// layout puts on it, so the code and the place need not agree. The benchmarks share this file, so it
// asserts nothing: a key SDL did not queue fails what the test expects of the key.
void pressAndRelease(SDL_Keycode key, SDL_Scancode place, std::uint16_t modifiers);

// Text typed, a character an event, as SDL hands it on (UTF-8), through its queue and the main loop's
// drain, a person's typing apart, not a burst.
void typeText(const std::vector<const char*>& characters);
