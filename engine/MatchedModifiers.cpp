#include "engine/MatchedModifiers.h"

#include "engine/KeyboardGroups.h"
#include "foundation/NumberHelpers.h"
#include "gui/KeyModifiers.h"

#include <SDL.h>

// SDL 2 on X11 names the right Alt key SDLK_RALT whatever its symbol is, and does not follow the
// keyboard group, so the layout is asked what the key is in the group active now.
std::uint16_t matchedKeyModifiers(std::uint16_t modifiers, ActiveKeyboardGroup& group)
{
	bool altGr = (modifiers & KMOD_MODE) != 0;
	if((modifiers & KMOD_RALT) != 0 && group.get().rightAltIsAltGr)
	{
		modifiers = std::uint16_t(modifiers & ~KMOD_RALT);
		altGr = true;
	}
	return std::uint16_t(normalizeKeyModifiers(modifiers) | (altGr ? MODIFIERS_ALTGR : 0));
}

std::uint16_t heldKeyModifiers()
{
	ActiveKeyboardGroup group;
	return matchedKeyModifiers(std::uint16_t(SDL_GetModState()), group);
}
