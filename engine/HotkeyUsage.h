#pragma once

#include <cstdint>

// One key binding: a key with an exact modifier mask runs a numbered key action.
struct HotkeyUsage
{
	std::int32_t m_keyCode = 0;
	std::int32_t m_action = 0;
	std::uint16_t m_modifiers = 0;
	// Set on the second key of an action that has two default keys.
	std::uint8_t m_alternate = 0;
};
