#pragma once

#include <SDL.h>

// Which key a key event means to the key bindings and the widgets' keys. They name letters by their
// Latin codes, while SDL gives a letter key the code of the character the layout puts on it (and on
// X11 keeps the codes of the group active when it started, whatever group is active now). A key
// whose code is a character beyond ASCII on one of the 26 letter places is matched as the Latin
// letter a US layout has there, as desktop programs keep Ctrl+C working on a Cyrillic layout. Keys
// with Latin codes keep them wherever they lie, so an AZERTY keyboard's W/A/S/D still follow the key
// caps; SDL itself keeps the digit keys digits on every layout.
SDL_Keycode bindingKeyCode(SDL_Keycode key, SDL_Scancode place);

// The place of the key that bindingKeyCode makes the given code on this layout, or
// SDL_SCANCODE_UNKNOWN: for asking the keyboard's state whether that key is down.
SDL_Scancode placeOfBindingKey(SDL_Keycode key);
