#pragma once

#include <SDL.h>
#include <array>
#include <bitset>
#include <cstddef>

// What the keyboard layout puts on the keys in the keyboard group active now. SDL 2 on X11 gives a
// key the code of what it types in the group that was active when SDL read the layout, and tells of
// no switch of the group (Alt+Shift and the like); so there the X server's layout is read instead,
// every group of it, once per window and layout, and which group is active is asked each time.
// Elsewhere SDL's own key codes follow the layout.

// The keys of the main block that type characters, the digits aside (SDL keeps the digit keys
// digits on every layout), numbered from 0.
const std::size_t TYPING_KEY_COUNT = 38;
// The number of the typing key in that place, or TYPING_KEY_COUNT.
std::size_t findTypingKey(SDL_Scancode place);
// Whether the layout decides what the key in this place is: a typing key, or a key that a layout or
// its options can make AltGr (right Alt; left Alt, Caps Lock, Menu, the Windows keys, right Ctrl or
// keypad Enter where the player chose it).
bool isLayoutKey(SDL_Scancode place);

struct KeyboardGroup
{
	// What each typing key types without modifiers, as SDL codes it: the character, or
	// SDLK_SCANCODE_MASK where it types none (a dead key, or no key in that place).
	std::array<SDL_Keycode, TYPING_KEY_COUNT> typed = {};
	// The places of the keys that are AltGr: the third-level shift or the mode switch (right Alt on
	// German or French, Caps Lock and the key of # on Neo).
	std::bitset<SDL_NUM_SCANCODES> altGr;
};

// The keyboard group active now: on X11 a question to the X server, which waits for its answer.
KeyboardGroup activeKeyboardGroup();

// The keyboard's layout changed (SDL_KEYMAPCHANGED): it is read anew when next asked.
void forgetKeyboardLayout();
