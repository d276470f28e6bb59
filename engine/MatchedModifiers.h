#pragma once

#include <cstdint>

// The modifier mask that key bindings, the widgets' keys and the clicks compare exactly, from SDL's
// modifier bits: each pair widened (normalizeKeyModifiers), and AltGr apart from Alt
// (MODIFIERS_ALTGR). SDL reports AltGr as the Mode key (on X11 where the layout it read puts the
// mode switch on the key) or, on X11, as right Alt, whatever key carries it and whatever the layout
// makes of the right Alt key. So AltGr is held where a key pressed as AltGr in the keyboard group
// active at its press (bindingKeyOf) is held: right Alt on German, French and most European layouts,
// Caps Lock or the key of # on Neo; the right Alt bit is then that key's. A right Alt that is Alt
// (US) stays Alt.
std::uint16_t matchedKeyModifiers(std::uint16_t modifiers);

// The mask of the modifiers held now, for a click.
std::uint16_t heldKeyModifiers();
