#include "engine/MatchedModifiers.h"

#include "engine/Engine.h"
#include "foundation/NumberHelpers.h"
#include "gui/KeyModifiers.h"

#include <cstring>
#include <dlfcn.h>
// Last: Xlib defines macros with common names.
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace
{
// SDL 2 on X11 names the right Alt key SDLK_RALT whatever its symbol is, so the layout is asked. The
// X library is the one SDL loaded for its X11 driver; the client does not link it. SDL unloads it at
// its end, so nothing taken from it is kept.
bool isRightAltAltGrOnX11()
{
	SDL_SysWMinfo window;
	SDL_VERSION(&window.version);
	if(!g_engine.getWindow() || !SDL_GetWindowWMInfo(g_engine.getWindow(), &window) ||
		window.subsystem != SDL_SYSWM_X11)
		return false;
	void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
	if(!library)
		return false;
	auto getMap = reinterpret_cast<decltype(&XkbGetMap)>(dlsym(library, "XkbGetMap"));
	auto getNames = reinterpret_cast<decltype(&XkbGetNames)>(dlsym(library, "XkbGetNames"));
	auto getState = reinterpret_cast<decltype(&XkbGetState)>(dlsym(library, "XkbGetState"));
	auto freeKeyboard = reinterpret_cast<decltype(&XkbFreeKeyboard)>(dlsym(library, "XkbFreeKeyboard"));
	bool altGr = false;
	Display* display = window.info.x11.display;
	XkbDescPtr keyboard = getMap && getNames && getState && freeKeyboard
		? getMap(display, XkbKeySymsMask, XkbUseCoreKbd)
		: nullptr;
	XkbStateRec state;
	if(keyboard && keyboard->map && getNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names &&
		keyboard->names->keys && getState(display, XkbUseCoreKbd, &state) == Success)
	{
		// The key's name is its place, whatever the layout puts on it.
		for(int key = keyboard->min_key_code; key <= keyboard->max_key_code; ++key)
		{
			const int groups = XkbKeyNumGroups(keyboard, key);
			if(groups == 0 || std::strncmp(keyboard->names->keys[key].name, "RALT", XkbKeyNameLength) != 0)
				continue;
			const KeySym symbol = XkbKeySymEntry(keyboard, key, 0, state.group % groups);
			altGr = symbol == XK_ISO_Level3_Shift || symbol == XK_Mode_switch;
		}
	}
	if(keyboard)
		freeKeyboard(keyboard, 0, True);
	dlclose(library);
	return altGr;
}
}

std::uint16_t matchedKeyModifiers(std::uint16_t modifiers)
{
	bool altGr = (modifiers & KMOD_MODE) != 0;
	if((modifiers & KMOD_RALT) != 0 &&
		(SDL_GetKeyFromScancode(SDL_SCANCODE_RALT) == SDLK_MODE || isRightAltAltGrOnX11()))
	{
		modifiers = std::uint16_t(modifiers & ~KMOD_RALT);
		altGr = true;
	}
	return std::uint16_t(normalizeKeyModifiers(modifiers) | (altGr ? MODIFIERS_ALTGR : 0));
}

std::uint16_t heldKeyModifiers()
{
	return matchedKeyModifiers(std::uint16_t(SDL_GetModState()));
}
