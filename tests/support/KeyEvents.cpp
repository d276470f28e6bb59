#include "support/KeyEvents.h"

#include "engine/EventDispatch.h"

#include <initializer_list>

SDL_KeyboardEvent keyDown(SDL_Keycode key)
{
	SDL_KeyboardEvent event = {};
	event.type = SDL_KEYDOWN;
	event.state = SDL_PRESSED;
	event.keysym.sym = key;
	event.keysym.scancode = SDL_GetScancodeFromKey(key);
	return event;
}

void pressAndRelease(SDL_Keycode key, SDL_Scancode place, std::uint16_t modifiers)
{
	for(std::uint32_t type : {SDL_KEYDOWN, SDL_KEYUP})
	{
		SDL_Event event;
		SDL_zero(event);
		event.type = type;
		event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
		event.key.keysym.sym = key;
		event.key.keysym.scancode = place;
		event.key.keysym.mod = modifiers;
		SDL_PushEvent(&event);
		drainEvents();
	}
}
