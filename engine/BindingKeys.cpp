#include "engine/BindingKeys.h"

namespace
{
const SDL_Keycode FIRST_NON_ASCII = 0x80;

bool isLetterPlace(SDL_Scancode place)
{
	return place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z;
}

// ASCII, or a key without a character (arrows, function keys), whose code SDL makes from its place.
bool isBindingCode(SDL_Keycode key)
{
	return key < FIRST_NON_ASCII || (key & SDLK_SCANCODE_MASK) != 0;
}
}

SDL_Keycode bindingKeyCode(SDL_Keycode key, SDL_Scancode place)
{
	if(isBindingCode(key) || !isLetterPlace(place))
		return key;
	return SDL_Keycode(SDLK_a + (place - SDL_SCANCODE_A));
}

SDL_Scancode placeOfBindingKey(SDL_Keycode key)
{
	const SDL_Scancode own = SDL_GetScancodeFromKey(key);
	if(own != SDL_SCANCODE_UNKNOWN || key < SDLK_a || key > SDLK_z)
		return own;
	const auto place = SDL_Scancode(SDL_SCANCODE_A + (key - SDLK_a));
	return bindingKeyCode(SDL_GetKeyFromScancode(place), place) == key ? place : SDL_SCANCODE_UNKNOWN;
}
