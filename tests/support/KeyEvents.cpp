/*
 * Builds SDL key and text events by hand and drains the queue after each one, so that they are
 * handled singly.
 */
#include "support/KeyEvents.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"

#include <cstdio>
#include <initializer_list>

SDL_KeyboardEvent keyDown(SDL_Keycode key)
{
	SDL_KeyboardEvent event = {};
	event.type = SDL_KEYDOWN;
	event.state = SDL_PRESSED;
	event.keysym.sym = key;
	// The place is looked up in SDL's current layout, unlike in pressAndRelease, where the caller
	// gives it.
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

void typeText(const std::vector<const char*>& characters)
{
	for(const char* character : characters)
	{
		SDL_Event event;
		SDL_zero(event);
		event.type = SDL_TEXTINPUT;
		event.text.windowID = g_engine.getWindowId();
		// The copy is cut to the event's fixed field and always ends in a zero.
		std::snprintf(event.text.text, sizeof(event.text.text), "%s", character);
		SDL_PushEvent(&event);
		// The clock moves on before the drain, so each character is handled at a later tick than
		// the one before.
		g_tickStamp += 100;
		drainEvents();
	}
}
