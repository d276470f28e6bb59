#pragma once

#include <SDL.h>
#include <cstdint>

// A mouse button (the left one unless named) and the pointer as SDL delivers them: the event goes
// through SDL's queue and the engine's dispatch (drainEvents), which also runs what the handlers
// queued. No window exists in the tests, so events carry window id 0, which is the engine's own.
// type: SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP.
void sendMouse(std::uint32_t type, std::int32_t x, std::int32_t y, std::uint8_t button = SDL_BUTTON_LEFT);
