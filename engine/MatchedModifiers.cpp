/*
 * Builds the mask that bindings compare, taking AltGr from SDL's Mode bit or from a held AltGr
 * key.
 */
#include "engine/MatchedModifiers.h"

#include "engine/BindingKeys.h"
#include "foundation/NumberHelpers.h"
#include "gui/KeyModifiers.h"

#include <SDL.h>

std::uint16_t matchedKeyModifiers(std::uint16_t modifiers)
{
	const bool altGr = (modifiers & KMOD_MODE) != 0 || placeOfHeldKey(SDLK_MODE) != SDL_SCANCODE_UNKNOWN;
	// Cleared before the widening, or AltGr would count as Alt too.
	if(altGr)
		modifiers = std::uint16_t(modifiers & ~KMOD_RALT);
	return std::uint16_t(normalizeKeyModifiers(modifiers) | (altGr ? MODIFIERS_ALTGR : 0));
}

std::uint16_t heldKeyModifiers()
{
	return matchedKeyModifiers(std::uint16_t(SDL_GetModState()));
}
