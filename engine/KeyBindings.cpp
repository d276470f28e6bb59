#include "engine/Engine.h"

#include "engine/BindingKeys.h"
#include "engine/KeyAction.h"

// The key table is built from the defaults below only; the player cannot edit it and it is never
// saved. A layout change adds its bindings on top of the old ones, so what the last call bound wins
// and nothing is ever unbound.

namespace
{
const std::uint16_t NO_MODIFIERS = 0;
const std::uint16_t SHIFT = KMOD_SHIFT;
const std::uint16_t CTRL = KMOD_CTRL;
const std::uint16_t ALT = KMOD_ALT;

struct DefaultBinding
{
	std::int32_t keyCode;
	std::uint16_t modifiers;
	std::int32_t action;
	// The second key of an action that has two.
	std::uint8_t alternate;
};

const DefaultBinding WASD_LAYOUT[] = {
	{SDLK_w, CTRL, KEY_ACTION_TURN_NORTH, 0},
	{SDLK_a, CTRL, KEY_ACTION_TURN_WEST, 0},
	{SDLK_s, CTRL, KEY_ACTION_TURN_SOUTH, 0},
	{SDLK_d, CTRL, KEY_ACTION_TURN_EAST, 0},
	{SDLK_w, NO_MODIFIERS, KEY_ACTION_GO_NORTH, 0},
	{SDLK_a, NO_MODIFIERS, KEY_ACTION_GO_WEST, 0},
	{SDLK_s, NO_MODIFIERS, KEY_ACTION_GO_SOUTH, 0},
	{SDLK_d, NO_MODIFIERS, KEY_ACTION_GO_EAST, 0},
	{SDLK_RETURN, NO_MODIFIERS, KEY_ACTION_TOGGLE_CHAT, 0},
	{SDLK_KP_ENTER, NO_MODIFIERS, KEY_ACTION_TOGGLE_CHAT, 1},
};

// W, A, S and D do nothing as keys here, so they only reach the chat line as typed text.
const DefaultBinding ARROW_LAYOUT[] = {
	{SDLK_w, CTRL, KEY_ACTION_NONE, 0},
	{SDLK_a, CTRL, KEY_ACTION_NONE, 0},
	{SDLK_s, CTRL, KEY_ACTION_TOGGLE_SKILLS_WINDOW, 0},
	{SDLK_d, CTRL, KEY_ACTION_NONE, 0},
	{SDLK_w, NO_MODIFIERS, KEY_ACTION_NONE, 0},
	{SDLK_a, NO_MODIFIERS, KEY_ACTION_NONE, 0},
	{SDLK_s, NO_MODIFIERS, KEY_ACTION_NONE, 0},
	{SDLK_d, NO_MODIFIERS, KEY_ACTION_NONE, 0},
	{SDLK_UP, CTRL, KEY_ACTION_TURN_NORTH, 0},
	{SDLK_LEFT, CTRL, KEY_ACTION_TURN_WEST, 0},
	{SDLK_DOWN, CTRL, KEY_ACTION_TURN_SOUTH, 0},
	{SDLK_RIGHT, CTRL, KEY_ACTION_TURN_EAST, 0},
	{SDLK_UP, NO_MODIFIERS, KEY_ACTION_GO_NORTH, 0},
	{SDLK_LEFT, NO_MODIFIERS, KEY_ACTION_GO_WEST, 0},
	{SDLK_DOWN, NO_MODIFIERS, KEY_ACTION_GO_SOUTH, 0},
	{SDLK_RIGHT, NO_MODIFIERS, KEY_ACTION_GO_EAST, 0},
};

const DefaultBinding COMMON_BINDINGS[] = {
	{SDLK_KP_8, CTRL, KEY_ACTION_TURN_NORTH, 1},
	{SDLK_KP_4, CTRL, KEY_ACTION_TURN_WEST, 1},
	{SDLK_KP_2, CTRL, KEY_ACTION_TURN_SOUTH, 1},
	{SDLK_KP_6, CTRL, KEY_ACTION_TURN_EAST, 1},
	{SDLK_k, CTRL, KEY_ACTION_OPEN_HOTKEYS, 0},
	{SDLK_p, CTRL, KEY_ACTION_TOGGLE_VIP_LIST, 0},
	{SDLK_b, CTRL, KEY_ACTION_TOGGLE_BATTLE_LIST, 0},
	{SDLK_e, CTRL, KEY_ACTION_CLOSE_CURRENT_CHANNEL, 0},
	{SDLK_o, CTRL, KEY_ACTION_OPEN_CHANNEL_LIST, 0},
	{SDLK_t, CTRL, KEY_ACTION_OPEN_HELP_CHANNEL, 0},
	{SDLK_f, CTRL, KEY_ACTION_TOGGLE_FULLSCREEN, 0},
	{SDLK_h, CTRL, KEY_ACTION_ACTIVATE_LENSHELP, 0},
	{SDLK_g, CTRL, KEY_ACTION_CHANGE_CHARACTER, 0},
	{SDLK_l, CTRL, KEY_ACTION_LOGOUT, 0},
	{SDLK_q, CTRL, KEY_ACTION_LOGOUT, 1},
	{SDLK_TAB, SHIFT, KEY_ACTION_PREVIOUS_CHANNEL, 0},
	{SDLK_d, ALT, KEY_ACTION_SHOW_DEFAULT_CHANNEL, 0},
	{SDLK_PAGEDOWN, ALT, KEY_ACTION_MINIMAP_FLOOR_DOWN, 0},
	{SDLK_PAGEUP, ALT, KEY_ACTION_MINIMAP_FLOOR_UP, 0},
	{SDLK_RIGHT, ALT, KEY_ACTION_MINIMAP_SCROLL_EAST, 0},
	{SDLK_UP, ALT, KEY_ACTION_MINIMAP_SCROLL_NORTH, 0},
	{SDLK_DOWN, ALT, KEY_ACTION_MINIMAP_SCROLL_SOUTH, 0},
	{SDLK_LEFT, ALT, KEY_ACTION_MINIMAP_SCROLL_WEST, 0},
	{SDLK_END, ALT, KEY_ACTION_MINIMAP_ZOOM_IN, 0},
	{SDLK_HOME, ALT, KEY_ACTION_MINIMAP_ZOOM_OUT, 0},
	{SDLK_RETURN, ALT, KEY_ACTION_TOGGLE_FULLSCREEN, 1},
	{SDLK_ESCAPE, NO_MODIFIERS, KEY_ACTION_STOP_ALL_ACTIONS, 0},
	{SDLK_TAB, NO_MODIFIERS, KEY_ACTION_NEXT_CHANNEL, 0},
	// Ctrl+Shift is used by no other binding of either layout.
	{SDLK_d, CTRL | SHIFT, KEY_ACTION_OPEN_TERMINAL, 0},
	{SDLK_r, CTRL | SHIFT, KEY_ACTION_TOGGLE_RENDERER_INFO, 0},
};

const DefaultBinding SCREENSHOT_BINDING[] = {{SDLK_PRINTSCREEN, NO_MODIFIERS, KEY_ACTION_TAKE_SCREENSHOT, 0}};
const DefaultBinding CONSOLE_COPY_BINDING[] = {{SDLK_c, CTRL, KEY_ACTION_COPY_FROM_CONSOLE, 0}};

// The twelve function keys with one modifier mask say the hotkey texts from the first action on.
struct HotkeyBank
{
	std::uint16_t modifiers;
	std::int32_t firstAction;
};
const std::int32_t HOTKEYS_PER_BANK = 12;
const HotkeyBank PLAIN_HOTKEYS = {NO_MODIFIERS, KEY_ACTION_FIRST_HOTKEY};
const HotkeyBank SHIFT_HOTKEYS = {SHIFT, KEY_ACTION_FIRST_HOTKEY + HOTKEYS_PER_BANK};
const HotkeyBank CTRL_HOTKEYS = {CTRL, KEY_ACTION_FIRST_HOTKEY + 2 * HOTKEYS_PER_BANK};

// The walk keys asked for by the held-key query, in the order in which a later one wins.
const SDL_Keycode WALK_KEYS[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_w, SDLK_a, SDLK_s, SDLK_d};

template<size_t Count>
void addBindings(Engine& engine, const DefaultBinding (&bindings)[Count])
{
	for(const DefaultBinding& binding : bindings)
		engine.addKeyBinding(binding.alternate, binding.keyCode, binding.modifiers, binding.action);
}

void addHotkeyBank(Engine& engine, const HotkeyBank& bank)
{
	for(std::int32_t key = 0; key < HOTKEYS_PER_BANK; ++key)
		engine.addKeyBinding(0, SDLK_F1 + key, bank.modifiers, bank.firstAction + key);
}
}

void Engine::addKeyBinding(std::uint8_t alternate, std::int32_t keyCode, std::uint16_t modifiers, std::int32_t action)
{
	m_keyBindings[modifiers][keyCode] = std::uint32_t(m_hotkeyUsages.size());
	HotkeyUsage usage;
	usage.m_keyCode = keyCode;
	usage.m_action = action;
	usage.m_modifiers = modifiers;
	usage.m_alternate = alternate;
	m_hotkeyUsages.push_back(usage);
}

const HotkeyUsage* Engine::findKeyBinding(std::int32_t keyCode, std::uint16_t modifiers) const
{
	auto keys = m_keyBindings.find(modifiers);
	if(keys == m_keyBindings.end())
		return nullptr;
	auto binding = keys->second.find(keyCode);
	if(binding == keys->second.end())
		return nullptr;
	return &m_hotkeyUsages[binding->second];
}

void Engine::setupKeyBindings(bool wasd)
{
	if(wasd)
		addBindings(*this, WASD_LAYOUT);
	else
		addBindings(*this, ARROW_LAYOUT);
	addBindings(*this, COMMON_BINDINGS);
	addHotkeyBank(*this, PLAIN_HOTKEYS);
	addBindings(*this, SCREENSHOT_BINDING);
	addHotkeyBank(*this, SHIFT_HOTKEYS);
	addHotkeyBank(*this, CTRL_HOTKEYS);
	addBindings(*this, CONSOLE_COPY_BINDING);
}

// SDL's keyboard state stands in for the platform's own key-state query; it follows the events
// SDL has read, which is what the main loop is handling. W, A, S and D are the keys pressed as them
// (placeOfHeldKey): the keys marked so, or on a layout without Latin letters the keys in their
// places, in the keyboard group active at their presses.
void Engine::getHeldWalkKey(SDL_KeyboardEvent& event) const
{
	const Uint8* state = SDL_GetKeyboardState(nullptr);
	if(!state)
		return;
	for(SDL_Keycode key : WALK_KEYS)
	{
		SDL_Scancode scancode = placeOfHeldKey(key);
		if(scancode != SDL_SCANCODE_UNKNOWN && state[scancode])
		{
			event.keysym.sym = key;
			event.keysym.mod = 0;
		}
	}
}
