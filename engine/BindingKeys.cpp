#include "engine/BindingKeys.h"

#include "engine/KeyboardGroups.h"

#include <algorithm>
#include <array>

namespace
{
const int LETTER_COUNT = 26;

// What each key pressed now was pressed as, by place; SDLK_UNKNOWN where none is.
std::array<SDL_Keycode, SDL_NUM_SCANCODES> g_pressedAs = {};

bool isLetterPlace(SDL_Scancode place)
{
	return place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z;
}

bool isLetter(SDL_Keycode key)
{
	return key >= SDLK_a && key <= SDLK_z;
}

// Most, not any: on Bengali, Gujarati and Gurmukhi the key in the place of Z types z, each other
// letter key a letter of the script. Every Latin layout of the X server has 18 of the 26 and more
// (BÉPO 19), every other layout one at most.
bool isLatin(const KeyboardGroup& group)
{
	int latin = 0;
	for(int letter = 0; letter < LETTER_COUNT; ++letter)
	{
		if(isLetter(group.typed[findTypingKey(SDL_Scancode(SDL_SCANCODE_A + letter))]))
			++latin;
	}
	return latin > LETTER_COUNT / 2;
}

// A Latin layout's own letter beyond a to z binds nothing where the layout has the US letter of its
// place on another key (Turkish F's e, BÉPO's w); where it has none (Azerbaijani has no w,
// Esperanto no q, w, x or y), the key in that place is the only one that can stand for it.
SDL_Keycode bindingKeyIn(const KeyboardGroup& group, bool latin, SDL_Scancode place)
{
	const SDL_Keycode typed = group.typed[findTypingKey(place)];
	if(!isLetterPlace(place))
		return typed;
	const auto usLetter = SDL_Keycode(SDLK_a + (place - SDL_SCANCODE_A));
	const bool typesUsLetter = std::find(group.typed.begin(), group.typed.end(), usLetter) != group.typed.end();
	return !latin || (!isLetter(typed) && !typesUsLetter) ? usLetter : typed;
}

SDL_Keycode bindingKeyOfPress(const SDL_KeyboardEvent& press)
{
	const SDL_Scancode place = press.keysym.scancode;
	if(!isLayoutKey(place))
		return press.keysym.sym;
	const KeyboardGroup group = activeKeyboardGroup();
	if(group.altGr[place])
		return SDLK_MODE;
	if(findTypingKey(place) == TYPING_KEY_COUNT)
		return press.keysym.sym;
	return bindingKeyIn(group, isLatin(group), place);
}
}

SDL_Keycode bindingKeyOf(const SDL_KeyboardEvent& event)
{
	const SDL_Scancode place = event.keysym.scancode;
	const bool fromSdl = event.state == SDL_PRESSED || event.state == SDL_RELEASED;
	if(!fromSdl || place <= SDL_SCANCODE_UNKNOWN || place >= SDL_NUM_SCANCODES)
		return bindingKeyOfPress(event);
	SDL_Keycode& pressedAs = g_pressedAs[place];
	if(event.state == SDL_PRESSED && event.repeat == 0)
		pressedAs = SDLK_UNKNOWN;
	const SDL_Keycode key = pressedAs != SDLK_UNKNOWN ? pressedAs : bindingKeyOfPress(event);
	pressedAs = event.state == SDL_PRESSED ? key : SDLK_UNKNOWN;
	return key;
}

SDL_Scancode placeOfHeldKey(SDL_Keycode key)
{
	const auto held = std::find(g_pressedAs.begin(), g_pressedAs.end(), key);
	return held == g_pressedAs.end() ? SDL_SCANCODE_UNKNOWN : SDL_Scancode(held - g_pressedAs.begin());
}
