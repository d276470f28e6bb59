#include "InputFixture.h"

#include "engine/CarriedKeys.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "engine/KeyRepeat.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_ScrollBar.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "support/EngineTestAccess.h"
#include "support/Patience.h"
#include "support/PrivateXServer.h"
#include "ui/dialogs/LoginDialog.h"
#include "ui/dialogs/MoveItemsDialog.h"
#include "ui/dialogs/ProtocolOptions.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <string>
#include <utility>
#include <vector>
// Last: Xlib defines macros with common names.
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
using Calls = std::vector<std::string>;

// The place of the right Alt key in the X server's key codes (evdev's, which Xvfb uses).
const KeyCode RIGHT_ALT = 108;

struct Layout
{
	const char* keycodes;
	const char* symbols;
};
const Layout US = {"evdev+aliases(qwerty)", "pc+us+inet(evdev)"};
const Layout GERMAN = {"evdev+aliases(qwertz)", "pc+de+inet(evdev)"};
// US and Russian, Alt+Shift switching between them, as players who write both set it up.
const Layout US_AND_RUSSIAN = {"evdev+aliases(qwerty)", "pc+us+ru:2+inet(evdev)+group(alt_shift_toggle)"};
// AZERTY: the digits are typed with Shift; the same keys unshifted type '&', 'e acute', '"' and more.
const Layout FRENCH = {"evdev+aliases(azerty)", "pc+fr+inet(evdev)"};
// Polish (programmer's): right Alt is AltGr, and AltGr+L types l with stroke, a letter Latin-1 lacks.
const Layout POLISH = {"evdev+aliases(qwerty)", "pc+pl+inet(evdev)"};
// Persian: the digit row types the Persian digits (U+06F0 to U+06F9), and no key types '0' to '9'.
const Layout PERSIAN = {"evdev+aliases(qwerty)", "pc+ir+inet(evdev)"};

int countKeyEvent(void* count, SDL_Event* event)
{
	if(event->type == SDL_KEYDOWN || event->type == SDL_KEYUP)
		++*static_cast<std::int32_t*>(count);
	return 1;
}

// The game as the input tests set it up, its keys from a real keyboard: an X server of the test's
// own with the keyboard layout a test loads, pressed through XTest, read by SDL's X11 driver into a
// window that stands for the engine's, and handed on by the main loop's dispatch.
class KeyboardLayout : public InputTest
{
protected:
	void SetUp() override
	{
		if(const char* shared = std::getenv("DISPLAY"))
			m_sharedDisplay = shared;
		ASSERT_FALSE(m_server.display().empty()) << "Xvfb did not start";
		setenv("DISPLAY", m_server.display().c_str(), 1);
		m_display = XOpenDisplay(nullptr);
		ASSERT_NE(m_display, nullptr);
		int unused = 0;
		if(!XTestQueryExtension(m_display, &unused, &unused, &unused, &unused))
			GTEST_SKIP() << "the X display has no XTest extension";
		m_videoDriver = "x11";
		m_inputTestSetUp = true;
		InputTest::SetUp();
		groundAroundPlayer();
		g_engine.setupKeyBindings(false);
		g_keyRepeat = KeyRepeat();
		g_carriedKeys = CarriedKeys();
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
			if(XGetWindowAttributes(m_display, info.info.x11.window, &attributes) && attributes.map_state == IsViewable)
				XSetInputFocus(m_display, info.info.x11.window, RevertToParent, CurrentTime);
			XSync(m_display, False);
			SDL_Delay(5);
			drainEvents();
		}
		ASSERT_EQ(SDL_GetKeyboardFocus(), m_window);
	}
	void TearDown() override
	{
		SDL_DelEventWatch(countKeyEvent, &m_keyEvents);
		g_keyRepeat = KeyRepeat();
		g_carriedKeys = CarriedKeys();
		EngineTestAccess::setWindow(g_engine, nullptr);
		if(m_window)
			SDL_DestroyWindow(m_window);
		if(m_inputTestSetUp)
			InputTest::TearDown();
		if(m_display)
			XCloseDisplay(m_display);
		if(m_sharedDisplay)
			setenv("DISPLAY", m_sharedDisplay->c_str(), 1);
		else
			unsetenv("DISPLAY");
	}

	// Loads the layout into the X server with the group that is active, as the desktop remembers it
	// at SDL's start; SDL takes the letter keys' codes from that group when it reads the change.
	void useLayout(const Layout& layout, std::uint32_t group, SDL_Keycode keyOfW)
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
		XkbDescPtr keyboard = XkbGetKeyboardByName(m_display, XkbUseCoreKbd, &names, XkbGBN_AllComponentsMask,
			XkbGBN_AllComponentsMask & ~XkbGBN_GeometryMask, True);
		ASSERT_NE(keyboard, nullptr) << "the X server did not load " << layout.symbols;
		XkbFreeKeyboard(keyboard, 0, True);
		XkbLockGroup(m_display, XkbUseCoreKbd, group);
		XSync(m_display, False);
		for(const Uint64 until = SDL_GetTicks64() + PATIENCE_MS;
			SDL_GetKeyFromScancode(SDL_SCANCODE_W) != keyOfW && SDL_GetTicks64() < until;)
		{
			SDL_Delay(5);
			drainEvents();
		}
		ASSERT_EQ(SDL_GetKeyFromScancode(SDL_SCANCODE_W), keyOfW);
	}

	// Presses (or lets go of) the key, and waits until SDL has read it and the dispatch handed it on.
	void fake(KeyCode key, bool down)
	{
		const std::int32_t before = m_keyEvents;
		XTestFakeKeyEvent(m_display, key, down, CurrentTime);
		XSync(m_display, False);
		for(const Uint64 until = SDL_GetTicks64() + PATIENCE_MS; m_keyEvents == before && SDL_GetTicks64() < until;)
		{
			SDL_Delay(1);
			drainEvents();
		}
		ASSERT_GT(m_keyEvents, before) << "SDL read no key event of key code " << unsigned(key);
		drainEvents();
	}
	// The keys pressed in order and let go in reverse, as a person presses a combination.
	void type(const std::vector<KeyCode>& keys)
	{
		for(KeyCode key : keys)
			fake(key, true);
		for(auto key = keys.rbegin(); key != keys.rend(); ++key)
			fake(*key, false);
	}
	KeyCode code(KeySym symbol) { return XKeysymToKeycode(m_display, symbol); }
	// The keyboard group the X server has active.
	unsigned group()
	{
		XkbStateRec state;
		return XkbGetState(m_display, XkbUseCoreKbd, &state) == Success ? state.group : XkbNumKbdGroups;
	}

	PrivateXServer m_server;
	// The display the test program was given, if any: the fixture's own stands in for it.
	std::optional<std::string> m_sharedDisplay;
	// Only what the input tests' own set-up began is ended by theirs.
	bool m_inputTestSetUp = false;
	Display* m_display = nullptr;
	SDL_Window* m_window = nullptr;
	// SDL's own connection to the X server, to see what waits there unread.
	int m_sdlConnection = -1;
	std::int32_t m_keyEvents = 0;
};
}

// US and Russian, Russian active when SDL starts: SDL gives the letter keys their Cyrillic codes for
// the whole session, whichever group is active later. Ctrl+O, Ctrl+L and W/A/S/D act all the same,
// before and after the player switches to US; a walk key held on while a hotkey is pressed keeps
// the walking going.
TEST_F(KeyboardLayout, KeysOfALayoutStartedInCyrillicActAsTheirPlaces)
{
	const SDL_Keycode CYRILLIC_TSE = 0x446;
	useLayout(US_AND_RUSSIAN, 1, CYRILLIC_TSE);
	const std::pair<const char*, unsigned> groups[] = {{"Russian", 1}, {"US", 0}};
	for(const auto& [name, active] : groups)
	{
		SCOPED_TRACE(name);
		ASSERT_EQ(group(), active);
		takeCalls();
		type({code(XK_Control_L), code(XK_o)});
		EXPECT_EQ(takeCalls(), Calls{"sent 97"});

		g_engine.setupKeyBindings(true);
		type({code(XK_w)});
		EXPECT_EQ(takeCalls(), Calls{"sent 65"});
		m_player->stopWalk();
		fake(code(XK_d), true);
		fake(code(XK_F5), true);
		fake(code(XK_F5), false);
		EXPECT_EQ(g_keyRepeat.m_heldKey, SDLK_d) << "the repeat moved from the held walk key";
		fake(code(XK_d), false);
		EXPECT_EQ(takeCalls(), Calls{"sent 66"});
		m_player->stopWalk();
		g_engine.setupKeyBindings(false);

		type({code(XK_Control_L), code(XK_l)});
		const std::vector<std::string> calls = takeCalls();
		ASSERT_FALSE(calls.empty()) << "no logout";
		EXPECT_EQ(calls.back(), "sent 14");
		// Alt+Shift switches the group; SDL keeps the codes it took at its start.
		type({code(XK_Shift_L), code(XK_Alt_L)});
		EXPECT_EQ(group(), 1 - active);
		EXPECT_EQ(SDL_GetKeyFromScancode(SDL_SCANCODE_W), CYRILLIC_TSE);
	}
}

namespace
{
int keepTypedText(void* typed, SDL_Event* event)
{
	if(event->type == SDL_TEXTINPUT)
		static_cast<std::vector<std::string>*>(typed)->push_back(event->text.text);
	return 1;
}
}

// The Russian group active, the keys type Cyrillic: SDL hands the letter on as UTF-8 (RFC 3629:
// \u0436 d0 b6), which Latin-1 lacks, so it types nothing, and the chat's line keeps its text and the
// selection it would have replaced. A digit, which the layout has too, replaces the selection.
TEST_F(KeyboardLayout, ALetterLatin1LacksTypedOverASelectionChangesNothing)
{
	const SDL_Keycode CYRILLIC_TSE = 0x446;
	useLayout(US_AND_RUSSIAN, 1, CYRILLIC_TSE);
	std::vector<std::string> typed;
	SDL_AddEventWatch(keepTypedText, &typed);
	g_chat.setInputText("hello");
	type({code(XK_Control_L), code(XK_a)});
	const GUI_TextBox& line = g_chat.getInputBox();
	ASSERT_EQ(line.getSelectionStart(), 0u);
	ASSERT_EQ(line.getSelectionEnd(), 5u);
	typed.clear();
	type({code(XK_Cyrillic_zhe)});
	EXPECT_EQ(typed, std::vector<std::string>{"\xd0\xb6"}) << "SDL typed no \u0436";
	EXPECT_EQ(g_chat.getInputText(), "hello");
	EXPECT_EQ(line.getSelectionStart(), 0u);
	EXPECT_EQ(line.getSelectionEnd(), 5u);
	type({code(XK_1)});
	EXPECT_EQ(g_chat.getInputText(), "1");
	SDL_DelEventWatch(keepTypedText, &typed);
	EXPECT_EQ(takeCalls(), Calls{});
}

// Where the layout's right Alt key is AltGr (German), a key pressed with it types its character and
// is no Alt binding: AltGr+Q types '@' and AltGr+D types 'ð' without showing the default channel, and
// a click with it is no Alt+click. Left Alt stays Alt there, and on a US layout so does right Alt;
// what a letter with Alt types is no business of this test.
TEST_F(KeyboardLayout, AltGrTypesWhereAltActs)
{
	engine().setClassicControl(false);
	Creature* rat = makeCreature(0x40000001, "Rat", false);
	putOnMap(nearPlayer(1, 0), rat);
	const struct
	{
		const char* what;
		const Layout* layout;
		KeySym rightAltSymbol;
		KeyCode alt;
		bool acts;
		// Null where Alt acts.
		const char* typed;
	} cases[] = {
		{"German AltGr", &GERMAN, XK_ISO_Level3_Shift, RIGHT_ALT, false, "@\xf0"},
		{"German left Alt", &GERMAN, XK_ISO_Level3_Shift, 64, true, nullptr},
		{"US right Alt", &US, XK_Alt_R, RIGHT_ALT, true, nullptr},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		useLayout(*c.layout, 0, SDLK_w);
		ASSERT_EQ(XkbKeycodeToKeysym(m_display, RIGHT_ALT, 0, 0), c.rightAltSymbol);
		g_chat.resetChannels();
		g_chat.setInputText("");
		g_chat.openChannel(5, "Trade", false, true);
		g_chat.selectChannelById(5);
		takeCalls();
		type({c.alt, code(XK_q)});
		type({c.alt, code(XK_d)});
		if(c.typed)
			EXPECT_EQ(g_chat.getInputText(), c.typed);
		EXPECT_EQ(g_chat.getCurrentChannel()->m_id != 5, c.acts) << "Alt+D shows the default channel";
		EXPECT_EQ(takeCalls(), Calls{});

		fake(c.alt, true);
		leftClick(screenX(nearPlayer(1, 0)), screenY(nearPlayer(1, 0)));
		fake(c.alt, false);
		EXPECT_EQ(takeCalls(), c.acts ? Calls{"sent a1 01 00 00 40"} : Calls{}) << "Alt+click attacks";
		g_game.setAttackTargetId(0);
	}
}

// The arrow held until the repeat goes, then let go while the client is busy with one frame for a
// minute: the release waits at the desktop while the repeat falls due, and the frame reads it first.
TEST_F(KeyboardLayout, AReleaseAtTheDesktopDuringALongFrameEndsTheRepeatBeforeItActs)
{
	useLayout(US, 0, SDLK_w);
	g_tickStamp = 1000;
	fake(code(XK_Right), true);
	EXPECT_EQ(takeCalls(), Calls{"sent 66"});
	EXPECT_TRUE(g_keyRepeat.repeats(SDLK_RIGHT));
	auto frame = [] {
		tickKeyRepeat();
		drainEvents();
	};
	for(; g_tickStamp < 1400; g_tickStamp += 16)
		frame();
	// The step under way ends, and the repeat that waited for it is taken; then that step ends too.
	m_player->stopWalk();
	EXPECT_EQ(takeCalls(), Calls{"sent 66"}) << "the repeat walks";
	m_player->stopWalk();

	XTestFakeKeyEvent(m_display, code(XK_Right), False, CurrentTime);
	XSync(m_display, False);
	pollfd unread = {m_sdlConnection, POLLIN, 0};
	ASSERT_EQ(poll(&unread, 1, PATIENCE_MS), 1) << "the release did not reach SDL's connection";
	g_tickStamp += 60000;
	for(const Uint64 until = SDL_GetTicks64() + PATIENCE_MS; g_keyRepeat.m_held && SDL_GetTicks64() < until;)
	{
		frame();
		SDL_Delay(1);
	}
	EXPECT_FALSE(g_keyRepeat.m_held);
	EXPECT_EQ(takeCalls(), Calls{});
}

namespace
{
// A place that reads what the player types as a number, opened afresh, and what it holds.
struct NumberPlace
{
	const char* what;
	void (*open)();
	std::string (*value)();
};

GUI_TextBox* focusedBox()
{
	GUI_Window* dialog = g_engine.getCurrentDialog();
	return dialog ? dynamic_cast<GUI_TextBox*>(dialog->getFocus()) : nullptr;
}

// Every place where the player types a number. The dragged stack is 50 of an item; its count is
// what Ok would send.
const NumberPlace NUMBER_PLACES[] = {
	{"the Move Items dialog's count",
		[] {
			ThingLocation& source = g_engine.getThingLocation(0);
			source.m_position = Position{101, 100, 7};
			source.m_thingId = 3031;
			source.m_stackPos = 1;
			g_engine.getThingLocation(1).m_position = Position{102, 100, 7};
			g_engine.getThingLocation(1).m_thingId = 50;
			openMoveItemsDialog();
			// The first frame gives the preview the keyboard.
			g_engine.getCurrentDialog()->findChild(1005)->render();
			drainEvents();
		},
		[] {
			auto* bar = g_engine.getCurrentDialog()->findChildAs<GUI_ScrollBar>(1003);
			return std::to_string(bar->getValue() + 1);
		}},
	{"the login dialog's account number (before 830)",
		[] {
			g_clientVersion = 772;
			g_game.setupFeatures(772, 772);
			openLoginDialog();
		},
		[] { return focusedBox()->getText(); }},
	{"the protocol options' server port",
		[] {
			openProtocolOptions();
			GUI_Window* dialog = g_engine.getCurrentDialog();
			auto* port = dialog->findChildAs<GUI_TextBox>(3001);
			port->setText("", true);
			dialog->setFocus(port);
		},
		[] { return focusedBox()->getText(); }},
};
}

// A number is what the player typed, on every layout: on AZERTY Shift+3 types 3; the key of 2
// unshifted types an e acute and the key of 1 '&', which are no digits, whatever SDL makes of the
// keys' codes; the keypad's 2 types 2 with Num Lock on. On US, a key that types a digit also sends
// that digit's key code: the digit counts once. On Persian the digit row types Persian digits, which
// are the player's digits all the same (Unicode's decimal digits: U+06F3 is 3). A key that types no
// digit, and a paste without digits, change nothing: the number stays, selected as Ctrl+A left it.
TEST_F(KeyboardLayout, EveryPlaceThatTakesANumberTakesTheDigitsTyped)
{
	const std::uint32_t savedVersion = g_clientVersion;
	const std::vector<std::vector<KeySym>> azerty = {{XK_Shift_L, XK_3}, {XK_KP_2}, {XK_Control_L, XK_a},
		{XK_eacute}, {XK_ampersand}, {XK_Control_L, XK_v}};
	const std::vector<std::vector<KeySym>> us = {{XK_1}, {XK_2}, {XK_Control_L, XK_a}, {XK_Shift_L, XK_2},
		{XK_Control_L, XK_v}};
	// Shift+2 types U+066C, the Arabic thousands separator; the keys in the US A and V places are
	// Ctrl+A and Ctrl+V.
	const std::vector<std::vector<KeySym>> persian = {{XK_Farsi_3}, {XK_Farsi_2}, {XK_Control_L, XK_Arabic_sheen},
		{XK_Shift_L, XK_Farsi_2}, {XK_Control_L, XK_Arabic_ra}};
	ASSERT_EQ(SDL_SetClipboardText("no digits"), 0) << SDL_GetError();
	const struct
	{
		const char* what;
		const Layout* layout;
		SDL_Keycode keyOfW;
		const std::vector<std::vector<KeySym>>* keys;
		const char* number;
	} layouts[] = {{"AZERTY", &FRENCH, SDLK_z, &azerty, "32"}, {"US", &US, SDLK_w, &us, "12"},
		{"Persian", &PERSIAN, 0x0635, &persian, "32"}};
	for(const auto& layout : layouts)
	{
		SCOPED_TRACE(layout.what);
		useLayout(*layout.layout, 0, layout.keyOfW);
		const unsigned numLock = XkbKeysymToModifiers(m_display, XK_Num_Lock);
		ASSERT_NE(numLock, 0u);
		XkbLockModifiers(m_display, XkbUseCoreKbd, numLock, numLock);
		XSync(m_display, False);
		for(const NumberPlace& place : NUMBER_PLACES)
		{
			SCOPED_TRACE(place.what);
			place.open();
			ASSERT_NE(g_engine.getCurrentDialog(), nullptr);
			// Keys a person's typing apart, well within the count's half second between digits.
			for(const std::vector<KeySym>& combination : *layout.keys)
			{
				std::vector<KeyCode> keys;
				for(KeySym symbol : combination)
					keys.push_back(code(symbol));
				g_tickStamp += 100;
				type(keys);
				drainEvents();
			}
			EXPECT_EQ(place.value(), layout.number);
			g_engine.closeDialogs();
			g_engine.deleteClosedWindows();
		}
		XkbLockModifiers(m_display, XkbUseCoreKbd, numLock, 0);
		XSync(m_display, False);
	}
	EXPECT_EQ(takeCalls(), Calls{});
	g_clientVersion = savedVersion;
	g_game.setupFeatures(savedVersion, savedVersion);
}

// On a Polish keyboard AltGr+L types l with stroke, which Latin-1 lacks (SDL hands it on as UTF-8,
// RFC 3629: U+0142 C5 82). The login dialog's account and password boxes keep it: the web login
// sends them as typed; the account box shows '?' where the fonts have no such letter, the password
// box one '*' for each character. Every other box, the chat line among them, leaves it out.
TEST_F(KeyboardLayout, TheLoginBoxesKeepALetterLatin1LacksAndOtherBoxesLeaveItOut)
{
	const std::uint32_t savedVersion = g_clientVersion;
	useLayout(POLISH, 0, SDLK_w);
	ASSERT_EQ(XkbKeycodeToKeysym(m_display, RIGHT_ALT, 0, 0), XK_ISO_Level3_Shift);
	// "\xc5\x82ukasz" and "has\xc5\x82o", each key pressed as a person does.
	const std::vector<std::vector<KeyCode>> account = {{RIGHT_ALT, code(XK_l)}, {code(XK_u)}, {code(XK_k)},
		{code(XK_a)}, {code(XK_s)}, {code(XK_z)}};
	const std::vector<std::vector<KeyCode>> password = {{code(XK_h)}, {code(XK_a)}, {code(XK_s)},
		{RIGHT_ALT, code(XK_l)}, {code(XK_o)}};
	auto typeAll = [this](const std::vector<std::vector<KeyCode>>& keys) {
		for(const std::vector<KeyCode>& combination : keys)
		{
			g_tickStamp += 100;
			type(combination);
		}
	};
	g_clientVersion = 1098;
	g_game.setupFeatures(1098, 1098);
	openLoginDialog();
	GUI_Window* dialog = g_engine.getCurrentDialog();
	ASSERT_NE(dialog, nullptr);
	typeAll(account);
	type({code(XK_Tab)});
	typeAll(password);
	auto* accountBox = dialog->findChildAs<GUI_TextBox>(3000);
	auto* passwordBox = dialog->findChildAs<GUI_TextBox>(3001);
	EXPECT_EQ(accountBox->getText(), "\xc5\x82ukasz");
	EXPECT_EQ(accountBox->getDisplayText(), "?ukasz");
	EXPECT_EQ(passwordBox->getText(), "has\xc5\x82o");
	EXPECT_EQ(passwordBox->getDisplayText(), "*****");
	// Backspace takes the whole letter, and the caret keys step over it.
	type({code(XK_Left)});
	type({code(XK_BackSpace)});
	EXPECT_EQ(passwordBox->getText(), "haso");
	EXPECT_EQ(passwordBox->getDisplayText(), "****");
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();

	g_chat.setInputText("");
	typeAll(password);
	EXPECT_EQ(g_chat.getInputText(), "haso");
	EXPECT_EQ(takeCalls(), Calls{});
	g_clientVersion = savedVersion;
	g_game.setupFeatures(savedVersion, savedVersion);
}
