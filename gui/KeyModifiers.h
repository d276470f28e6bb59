#pragma once

#include <cstdint>

// The modifier masks that the text widgets compare exactly, as the main loop reduces them: either
// Shift sets both Shift bits, either Ctrl both Ctrl bits.
const std::uint16_t MODIFIERS_NONE = 0;
const std::uint16_t MODIFIERS_SHIFT = 0x3;
const std::uint16_t MODIFIERS_CTRL = 0xC0;
const std::uint16_t MODIFIERS_ALT = 0x300;
// AltGr, which the main loop keeps apart from Alt: no key binding, widget key or click rule names
// it, so a key pressed with it only types its character.
const std::uint16_t MODIFIERS_ALTGR = 0x4000;
