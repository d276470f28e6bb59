#pragma once

#include <cstdint>

class ActiveKeyboardGroup;

// The modifier mask that key bindings, the widgets' keys and the clicks compare exactly, from SDL's
// modifier bits: each pair widened (normalizeKeyModifiers), and AltGr apart from Alt
// (MODIFIERS_ALTGR). SDL reports AltGr as the Mode key (on X11 where the layout it read puts the
// mode switch on the key) or, on X11, as right Alt, whatever the layout makes of that key: there it
// counts as AltGr where the layout's right Alt key is the third-level shift or the mode switch in the
// keyboard group active now (German, French, most European layouts); where it is Alt (US), it stays.
std::uint16_t matchedKeyModifiers(std::uint16_t modifiers, ActiveKeyboardGroup& group);

// The mask of the modifiers held now, for a click.
std::uint16_t heldKeyModifiers();
