#include "engine/MatchedModifiers.h"

#include "engine/Engine.h"
#include "foundation/NumberHelpers.h"
#include "gui/KeyModifiers.h"

#include <cstdint>
#include <cstring>
#include <dlfcn.h>
// Last: Xlib defines macros with common names.
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace
{
// What the engine's window keeps of its display's layout, as the window's data under this name: bit
// g set where the right Alt key is AltGr in keyboard group g, and ALTGR_GROUPS_READ once the layout
// was read. It goes with the window, and a change of the layout drops it.
const char* const ALTGR_GROUPS = "quellmark-altgr-groups";
const std::uintptr_t ALTGR_GROUPS_READ = std::uintptr_t(1) << XkbNumKbdGroups;

// The X library is the one SDL loaded for its X11 driver; the client does not link it. SDL unloads
// it at its end, so no function of it is kept.
class X11Library
{
public:
	X11Library() : m_handle(dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {}
	~X11Library()
	{
		if(m_handle)
			dlclose(m_handle);
	}
	X11Library(const X11Library&) = delete;
	X11Library& operator=(const X11Library&) = delete;

	template <typename Function>
	Function* find(const char* name) const
	{
		return m_handle ? reinterpret_cast<Function*>(dlsym(m_handle, name)) : nullptr;
	}

private:
	void* m_handle;
};

// The groups in which the layout puts the third-level shift or the mode switch on the right Alt key.
std::uintptr_t readAltGrGroups(const X11Library& x11, Display* display)
{
	auto getMap = x11.find<decltype(XkbGetMap)>("XkbGetMap");
	auto getNames = x11.find<decltype(XkbGetNames)>("XkbGetNames");
	auto freeKeyboard = x11.find<decltype(XkbFreeKeyboard)>("XkbFreeKeyboard");
	XkbDescPtr keyboard = getMap && getNames && freeKeyboard ? getMap(display, XkbKeySymsMask, XkbUseCoreKbd) : nullptr;
	if(!keyboard)
		return 0;
	std::uintptr_t groups = 0;
	if(keyboard->map && getNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names &&
		keyboard->names->keys)
	{
		// The key's name is its place, whatever the layout puts on it.
		for(int key = keyboard->min_key_code; key <= keyboard->max_key_code; ++key)
		{
			const int keyGroups = XkbKeyNumGroups(keyboard, key);
			if(keyGroups == 0 || std::strncmp(keyboard->names->keys[key].name, "RALT", XkbKeyNameLength) != 0)
				continue;
			for(int group = 0; group < XkbNumKbdGroups; ++group)
			{
				const KeySym symbol = XkbKeySymEntry(keyboard, key, 0, group % keyGroups);
				if(symbol == XK_ISO_Level3_Shift || symbol == XK_Mode_switch)
					groups |= std::uintptr_t(1) << group;
			}
		}
	}
	freeKeyboard(keyboard, 0, True);
	return groups;
}

// SDL 2 on X11 names the right Alt key SDLK_RALT whatever its symbol is, and does not follow the
// keyboard group, so the layout is asked: once per window and layout what the key is in each group,
// at each press which group is active.
bool isRightAltAltGrOnX11()
{
	SDL_Window* window = g_engine.getWindow();
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if(!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return false;
	const X11Library x11;
	auto getState = x11.find<decltype(XkbGetState)>("XkbGetState");
	XkbStateRec state;
	if(!getState || getState(info.info.x11.display, XkbUseCoreKbd, &state) != Success)
		return false;
	auto groups = reinterpret_cast<std::uintptr_t>(SDL_GetWindowData(window, ALTGR_GROUPS));
	if(groups == 0)
	{
		groups = readAltGrGroups(x11, info.info.x11.display) | ALTGR_GROUPS_READ;
		SDL_SetWindowData(window, ALTGR_GROUPS, reinterpret_cast<void*>(groups));
	}
	return (groups >> state.group & 1) != 0;
}
}

std::uint16_t matchedKeyModifiers(std::uint16_t modifiers)
{
	bool altGr = (modifiers & KMOD_MODE) != 0;
	if((modifiers & KMOD_RALT) != 0 && isRightAltAltGrOnX11())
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

void forgetKeyboardLayout()
{
	if(SDL_Window* window = g_engine.getWindow())
		SDL_SetWindowData(window, ALTGR_GROUPS, nullptr);
}
