/*
 * Drives a private X server's keyboard through XTest and the X keyboard extension, and follows
 * what SDL makes of it. Two connections to that server are at work: m_display sends keys and
 * layouts, while SDL's own delivers them to the window. What one sends reaches the other later, so
 * focus, layout and key changes are each followed by a bounded loop that drains events until SDL
 * shows the effect. The event watch that open() installs counts key events in m_keyEvents, and
 * fake() waits on that count, so open() comes first.
 */
#include "support/RealKeyboard.h"

#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "support/EngineTestAccess.h"
#include "support/Patience.h"

#include <SDL_syswm.h>
#include <gtest/gtest.h>
// Last: Xlib defines macros with common names.
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

namespace
{
// Called as SDL adds an event to its queue, so a key counts even if the dispatch takes it at once.
// SDL ignores what a watch returns.
int countKeyEvent(void* count, SDL_Event* event)
{
	if(event->type == SDL_KEYDOWN || event->type == SDL_KEYUP)
		++*static_cast<std::int32_t*>(count);
	return 1;
}
}

RealKeyboard::RealKeyboard()
{
	if(m_server.display().empty())
		return;
	// Comes before the connection, because XOpenDisplay(nullptr) takes the server from DISPLAY.
	m_displayInUse.emplace(m_server.display());
	m_display = XOpenDisplay(nullptr);
}

RealKeyboard::~RealKeyboard()
{
	if(m_display)
		XCloseDisplay(m_display);
}

bool RealKeyboard::hasXTest() const
{
	int unused = 0;
	return m_display && XTestQueryExtension(m_display, &unused, &unused, &unused, &unused);
}

void RealKeyboard::open()
{
	SDL_AddEventWatch(countKeyEvent, &m_keyEvents);
	m_window = SDL_CreateWindow("keys", 0, 0, 200, 200, 0);
	ASSERT_NE(m_window, nullptr) << SDL_GetError();
	EngineTestAccess::setWindow(g_engine, m_window);
	SDL_StartTextInput();
	// No window manager gives the window the keyboard; it takes it once it shows.
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	ASSERT_TRUE(SDL_GetWindowWMInfo(m_window, &info)) << SDL_GetError();
	m_sdlConnection = ConnectionNumber(info.info.x11.display);
	for(const Uint64 until = SDL_GetTicks64() + PATIENCE_MS;
		SDL_GetKeyboardFocus() != m_window && SDL_GetTicks64() < until;)
	{
		XWindowAttributes attributes;
		// Focusing a window that is not yet viewable is a BadMatch error, which Xlib's default
		// handler answers by ending the program.
		if(XGetWindowAttributes(m_display, info.info.x11.window, &attributes) && attributes.map_state == IsViewable)
			XSetInputFocus(m_display, info.info.x11.window, RevertToParent, CurrentTime);
		XSync(m_display, False);
		SDL_Delay(5);
		drainEvents();
	}
	ASSERT_EQ(SDL_GetKeyboardFocus(), m_window);
}

void RealKeyboard::close()
{
	// The watch holds a pointer into this object, so it must not outlive it.
	SDL_DelEventWatch(countKeyEvent, &m_keyEvents);
	EngineTestAccess::setWindow(g_engine, nullptr);
	if(m_window)
		SDL_DestroyWindow(m_window);
	m_window = nullptr;
}

void RealKeyboard::useLayout(const Layout& layout, unsigned group, SDL_Keycode keyOfW)
{
	XkbComponentNamesRec names = {};
	std::string keycodes = layout.keycodes;
	std::string types = "complete";
	std::string compat = "complete";
	std::string symbols = layout.symbols;
	names.keycodes = keycodes.data();
	names.types = types.data();
	names.compat = compat.data();
	names.symbols = symbols.data();
	// Geometry is wanted but not needed, so a layout without one still loads; the last argument
	// makes the server use the result.
	XkbDescPtr keyboard = XkbGetKeyboardByName(m_display, XkbUseCoreKbd, &names, XkbGBN_AllComponentsMask,
		XkbGBN_AllComponentsMask & ~XkbGBN_GeometryMask, True);
	ASSERT_NE(keyboard, nullptr) << "the X server did not load " << layout.symbols;
	XkbFreeKeyboard(keyboard, 0, True);
	lockGroup(group);
	// SDL reads the change once it reads on: at least once, though the key in the place of W may be
	// the same as before.
	drainEvents();
	for(const Uint64 until = SDL_GetTicks64() + PATIENCE_MS;
		SDL_GetKeyFromScancode(SDL_SCANCODE_W) != keyOfW && SDL_GetTicks64() < until;)
	{
		SDL_Delay(5);
		drainEvents();
	}
	ASSERT_EQ(SDL_GetKeyFromScancode(SDL_SCANCODE_W), keyOfW) << layout.symbols;
}

void RealKeyboard::lockGroup(unsigned group)
{
	XkbLockGroup(m_display, XkbUseCoreKbd, group);
	XSync(m_display, False);
	ASSERT_EQ(this->group(), group);
}

void RealKeyboard::fake(std::uint8_t key, bool down)
{
	// Taken before the key is sent, so that an event read at any point after counts as new: from
	// 4, the loop waits for 5.
	const std::int32_t before = m_keyEvents;
	XTestFakeKeyEvent(m_display, key, down, CurrentTime);
	XSync(m_display, False);
	for(const Uint64 until = SDL_GetTicks64() + PATIENCE_MS; m_keyEvents == before && SDL_GetTicks64() < until;)
	{
		SDL_Delay(1);
		drainEvents();
	}
	ASSERT_GT(m_keyEvents, before) << "SDL read no key event of key code " << unsigned(key);
	// The count rises when SDL queues the event, which may be before the dispatch has taken it,
	// hence one more pass.
	drainEvents();
}

void RealKeyboard::type(const std::vector<std::uint8_t>& keys)
{
	for(std::uint8_t key : keys)
		fake(key, true);
	for(auto key = keys.rbegin(); key != keys.rend(); ++key)
		fake(*key, false);
}

std::uint8_t RealKeyboard::code(unsigned long symbol) const
{
	return XKeysymToKeycode(m_display, symbol);
}

unsigned RealKeyboard::group() const
{
	XkbStateRec state;
	// XkbNumKbdGroups is 4, one past the last valid group, so a failed query never looks like a
	// real one.
	return XkbGetState(m_display, XkbUseCoreKbd, &state) == Success ? state.group : XkbNumKbdGroups;
}

unsigned long RealKeyboard::symbol(std::uint8_t key, unsigned group) const
{
	// Level 0 is the key's symbol without Shift.
	return XkbKeycodeToKeysym(m_display, key, int(group), 0);
}
