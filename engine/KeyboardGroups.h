#pragma once

#include <SDL.h>
#include <array>
#include <cstddef>
#include <optional>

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

struct KeyboardGroup
{
	// What each typing key types without modifiers, as SDL codes it: the character, or
	// SDLK_SCANCODE_MASK where it types none (a dead key, or no key in that place).
	std::array<SDL_Keycode, TYPING_KEY_COUNT> typed = {};
	// The layout puts the third-level shift or the mode switch on the right Alt key.
	bool rightAltIsAltGr = false;
};

// The keyboard group active now, asked when first needed and then kept while the object lives: on
// X11 each question goes to the X server and waits for its answer, which one event asks once,
// however many of its parts need it.
class ActiveKeyboardGroup
{
public:
	const KeyboardGroup& get();

private:
	std::optional<KeyboardGroup> m_group;
};

// The keyboard's layout changed (SDL_KEYMAPCHANGED): it is read anew when next asked.
void forgetKeyboardLayout();
