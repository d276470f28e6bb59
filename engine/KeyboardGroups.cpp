#include "engine/KeyboardGroups.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <dlfcn.h>
// Last: Xlib defines macros with common names.
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace
{
// The X server names a key by its place, whatever the layout puts on it.
struct NamedKey
{
	SDL_Scancode place;
	char name[XkbKeyNameLength + 1];
};
const NamedKey TYPING_KEYS[TYPING_KEY_COUNT] = {
	{SDL_SCANCODE_GRAVE, "TLDE"},
	{SDL_SCANCODE_MINUS, "AE11"},
	{SDL_SCANCODE_EQUALS, "AE12"},
	{SDL_SCANCODE_Q, "AD01"},
	{SDL_SCANCODE_W, "AD02"},
	{SDL_SCANCODE_E, "AD03"},
	{SDL_SCANCODE_R, "AD04"},
	{SDL_SCANCODE_T, "AD05"},
	{SDL_SCANCODE_Y, "AD06"},
	{SDL_SCANCODE_U, "AD07"},
	{SDL_SCANCODE_I, "AD08"},
	{SDL_SCANCODE_O, "AD09"},
	{SDL_SCANCODE_P, "AD10"},
	{SDL_SCANCODE_LEFTBRACKET, "AD11"},
	{SDL_SCANCODE_RIGHTBRACKET, "AD12"},
	{SDL_SCANCODE_A, "AC01"},
	{SDL_SCANCODE_S, "AC02"},
	{SDL_SCANCODE_D, "AC03"},
	{SDL_SCANCODE_F, "AC04"},
	{SDL_SCANCODE_G, "AC05"},
	{SDL_SCANCODE_H, "AC06"},
	{SDL_SCANCODE_J, "AC07"},
	{SDL_SCANCODE_K, "AC08"},
	{SDL_SCANCODE_L, "AC09"},
	{SDL_SCANCODE_SEMICOLON, "AC10"},
	{SDL_SCANCODE_APOSTROPHE, "AC11"},
	{SDL_SCANCODE_BACKSLASH, "BKSL"},
	{SDL_SCANCODE_NONUSBACKSLASH, "LSGT"},
	{SDL_SCANCODE_Z, "AB01"},
	{SDL_SCANCODE_X, "AB02"},
	{SDL_SCANCODE_C, "AB03"},
	{SDL_SCANCODE_V, "AB04"},
	{SDL_SCANCODE_B, "AB05"},
	{SDL_SCANCODE_N, "AB06"},
	{SDL_SCANCODE_M, "AB07"},
	{SDL_SCANCODE_COMMA, "AB08"},
	{SDL_SCANCODE_PERIOD, "AB09"},
	{SDL_SCANCODE_SLASH, "AB10"},
};
// The keys beyond the typing keys on which a layout or its options put the third-level shift or the
// mode switch.
const NamedKey LEVEL_KEYS[] = {
	{SDL_SCANCODE_RALT, "RALT"},
	{SDL_SCANCODE_LALT, "LALT"},
	{SDL_SCANCODE_CAPSLOCK, "CAPS"},
	{SDL_SCANCODE_APPLICATION, "COMP"},
	{SDL_SCANCODE_LGUI, "LWIN"},
	{SDL_SCANCODE_RGUI, "RWIN"},
	{SDL_SCANCODE_RCTRL, "RCTL"},
	{SDL_SCANCODE_KP_ENTER, "KPEN"},
};

// The names the X server gives the layout's key codes and symbols. Setting the layout anew
// (setxkbmap) names it anew, while SDL tells of the change only where the keys of the group it read
// change: us set anew to us,fr keeps them.
struct LayoutName
{
	Atom keycodes = None;
	Atom symbols = None;
	bool operator!=(const LayoutName& other) const { return keycodes != other.keycodes || symbols != other.symbols; }
};

// What was read of the engine's window's display: every group of its layout, and the layout's name.
// The window's data under this name points here once it was read for that window; it goes with the
// window, and a change of the layout drops it.
const char* const LAYOUT_READ = "quellmark-keyboard-layout";
struct LayoutReading
{
	bool readable = false;
	LayoutName name;
	KeyboardGroup groups[XkbNumKbdGroups];
};
LayoutReading g_reading;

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

// The library's own conversion of a key symbol to its character, 0 for none: SDL's X11 driver codes
// keys with a copy of it. The library exports it, though no header declares it.
using KeySymToUcs4 = unsigned int(KeySym);

template <std::size_t COUNT>
const NamedKey* findNamed(const NamedKey (&keys)[COUNT], const char* name)
{
	for(const NamedKey& key : keys)
		if(std::strncmp(key.name, name, XkbKeyNameLength) == 0)
			return &key;
	return nullptr;
}

// Which of the key's own groups the keyboard's group picks, as the X server does where the key has
// fewer groups than the layout.
int groupOfKey(XkbDescPtr keyboard, int key, int group)
{
	const int keyGroups = XkbKeyNumGroups(keyboard, key);
	if(group < keyGroups)
		return group;
	const unsigned char info = XkbKeyGroupInfo(keyboard, key);
	switch(XkbOutOfRangeGroupAction(info))
	{
		case XkbClampIntoRange:
			return keyGroups - 1;
		case XkbRedirectIntoRange:
			return XkbOutOfRangeGroupNumber(info) < keyGroups ? XkbOutOfRangeGroupNumber(info) : 0;
		default:
			return group % keyGroups;
	}
}

void readKey(XkbDescPtr keyboard, int key, KeySymToUcs4* toCharacter, LayoutReading& reading)
{
	const char* name = keyboard->names->keys[key].name;
	const NamedKey* typingKey = findNamed(TYPING_KEYS, name);
	const NamedKey* named = typingKey ? typingKey : findNamed(LEVEL_KEYS, name);
	if(!named)
		return;
	for(int group = 0; group < XkbNumKbdGroups; ++group)
	{
		const KeySym symbol = XkbKeySymEntry(keyboard, key, 0, groupOfKey(keyboard, key, group));
		KeyboardGroup& read = reading.groups[group];
		if(symbol == XK_ISO_Level3_Shift || symbol == XK_Mode_switch)
			read.altGr.set(named->place);
		else if(const unsigned int character = !typingKey || symbol == NoSymbol ? 0 : toCharacter(symbol))
			read.typed[std::size_t(typingKey - TYPING_KEYS)] = SDL_Keycode(character);
	}
}

bool readLayoutName(const X11Library& x11, Display* display, LayoutName& name)
{
	auto allocateKeyboard = x11.find<decltype(XkbAllocKeyboard)>("XkbAllocKeyboard");
	auto getNames = x11.find<decltype(XkbGetNames)>("XkbGetNames");
	auto freeKeyboard = x11.find<decltype(XkbFreeKeyboard)>("XkbFreeKeyboard");
	XkbDescPtr keyboard = allocateKeyboard && getNames && freeKeyboard ? allocateKeyboard() : nullptr;
	if(!keyboard)
		return false;
	const bool named = getNames(display, XkbKeycodesNameMask | XkbSymbolsNameMask, keyboard) == Success &&
		keyboard->names;
	if(named)
		name = {keyboard->names->keycodes, keyboard->names->symbols};
	freeKeyboard(keyboard, 0, True);
	return named;
}

bool readLayout(const X11Library& x11, Display* display, LayoutReading& reading)
{
	auto getMap = x11.find<decltype(XkbGetMap)>("XkbGetMap");
	auto getNames = x11.find<decltype(XkbGetNames)>("XkbGetNames");
	auto freeKeyboard = x11.find<decltype(XkbFreeKeyboard)>("XkbFreeKeyboard");
	auto toCharacter = x11.find<KeySymToUcs4>("KeySymToUcs4");
	if(!getMap || !getNames || !freeKeyboard || !toCharacter)
		return false;
	XkbDescPtr keyboard = getMap(display, XkbKeySymsMask, XkbUseCoreKbd);
	if(!keyboard)
		return false;
	const bool named = keyboard->map && getNames(display, XkbKeyNamesMask, keyboard) == Success &&
		keyboard->names && keyboard->names->keys;
	if(named)
	{
		for(KeyboardGroup& group : reading.groups)
		{
			group = KeyboardGroup();
			group.typed.fill(SDLK_SCANCODE_MASK);
		}
		for(int key = keyboard->min_key_code; key <= keyboard->max_key_code; ++key)
			if(XkbKeyNumGroups(keyboard, key) > 0)
				readKey(keyboard, key, toCharacter, reading);
	}
	freeKeyboard(keyboard, 0, True);
	return named;
}

// The group active now as the X server's layout has it, or null where the engine's window is not on
// X11 or its layout cannot be read.
const KeyboardGroup* activeXKeyboardGroup()
{
	SDL_Window* window = g_engine.getWindow();
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if(!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return nullptr;
	const X11Library x11;
	auto getState = x11.find<decltype(XkbGetState)>("XkbGetState");
	XkbStateRec state;
	LayoutName name;
	if(!getState || getState(info.info.x11.display, XkbUseCoreKbd, &state) != Success ||
		!readLayoutName(x11, info.info.x11.display, name))
		return nullptr;
	if(SDL_GetWindowData(window, LAYOUT_READ) != &g_reading || name != g_reading.name)
	{
		g_reading.readable = readLayout(x11, info.info.x11.display, g_reading);
		g_reading.name = name;
		SDL_SetWindowData(window, LAYOUT_READ, &g_reading);
	}
	return g_reading.readable ? &g_reading.groups[state.group % XkbNumKbdGroups] : nullptr;
}
}

std::size_t findTypingKey(SDL_Scancode place)
{
	std::size_t typingKey = 0;
	while(typingKey < TYPING_KEY_COUNT && TYPING_KEYS[typingKey].place != place)
		++typingKey;
	return typingKey;
}

bool isLayoutKey(SDL_Scancode place)
{
	return findTypingKey(place) < TYPING_KEY_COUNT ||
		std::any_of(std::begin(LEVEL_KEYS), std::end(LEVEL_KEYS), [place](const NamedKey& key) { return key.place == place; });
}

KeyboardGroup activeKeyboardGroup()
{
	if(const KeyboardGroup* group = activeXKeyboardGroup())
		return *group;
	KeyboardGroup group;
	for(std::size_t typingKey = 0; typingKey < TYPING_KEY_COUNT; ++typingKey)
		group.typed[typingKey] = SDL_GetKeyFromScancode(TYPING_KEYS[typingKey].place);
	return group;
}

void forgetKeyboardLayout()
{
	if(SDL_Window* window = g_engine.getWindow())
		SDL_SetWindowData(window, LAYOUT_READ, nullptr);
}
