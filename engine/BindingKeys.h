#pragma once

#include <SDL.h>

// Which key a key event means to the key bindings and the widgets' keys. They name letters by their
// Latin codes a to z, while SDL gives a key the code of what the layout puts on it, and on X11 that of
// the keyboard group active when SDL read the layout, whatever group is active now.
//
// So a key counts as what it types without modifiers in the group active when it is pressed, as
// though the layout had been set anew with that group. A group counts as Latin when most of its 26
// letter keys (those in the places of a US keyboard's letters) type one of the letters a to z; then
// every key keeps what it types, so the bindings follow the key caps (on AZERTY, W/A/S/D are the
// keys marked so) and a letter of the layout beyond them binds nothing (Turkish F's ğ is no E, nor
// BÉPO's é a W), unless the layout has no key for the US letter in its place (Azerbaijani's ü is
// the W it lacks). In any other group (Cyrillic, Greek, Hebrew, Arabic, the Indian scripts) every
// letter key counts as the US letter in its place, whatever it types, punctuation too (Greek ';' and
// Hebrew '/' in the place of Q), as desktop programs keep Ctrl+C working there.
//
// A key that is AltGr in that group (the third-level shift or the mode switch, which SDL on X11
// reports as right Alt, or as whatever the key is in the group SDL read) counts as SDLK_MODE.
//
// A repeat or a release of a key counts as its press did, whatever the layout did in between: the
// release of a walk key pressed before the layout changed ends the walk. Only a press asks the group.
SDL_Keycode bindingKeyOf(const SDL_KeyboardEvent& event);

// The place of a key pressed as the given one (bindingKeyOf) and not let go since, as far as the
// key events handled tell, or SDL_SCANCODE_UNKNOWN: a key held through a change of the layout counts
// as it was pressed.
SDL_Scancode placeOfHeldKey(SDL_Keycode key);
