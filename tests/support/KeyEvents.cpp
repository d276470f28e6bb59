#include "support/KeyEvents.h"

SDL_KeyboardEvent keyDown(SDL_Keycode key)
{
	SDL_KeyboardEvent event = {};
	event.type = SDL_KEYDOWN;
	event.state = SDL_PRESSED;
	event.keysym.sym = key;
	event.keysym.scancode = SDL_GetScancodeFromKey(key);
	return event;
}
