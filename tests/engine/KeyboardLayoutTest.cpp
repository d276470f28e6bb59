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
#include "support/Patience.h"
#include "support/RealKeyboard.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/LoginDialog.h"
#include "ui/dialogs/MoveItemsDialog.h"
#include "ui/dialogs/ProtocolOptions.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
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
using Layout = RealKeyboard::Layout;

// The keys by their places on a US keyboard, as the X server's key codes (evdev's, which Xvfb uses)
// name them, whatever the layout puts on them.
const KeyCode PLACE_OF_Q = 24;
const KeyCode PLACE_OF_W = 25;
const KeyCode PLACE_OF_E = 26;
const KeyCode PLACE_OF_O = 32;
const KeyCode PLACE_OF_RIGHT_BRACKET = 35;
const KeyCode PLACE_OF_A = 38;
const KeyCode PLACE_OF_D = 40;
const KeyCode PLACE_OF_L = 46;
const KeyCode PLACE_OF_Z = 52;
const KeyCode PLACE_OF_LEFT_BRACKET = 34;
const KeyCode LEFT_CONTROL = 37;
const KeyCode LEFT_SHIFT = 50;
const KeyCode LEFT_ALT = 64;
const KeyCode RIGHT_ALT = 108;
const KeyCode CAPS_LOCK = 66;
const KeyCode PLACE_OF_BACKSLASH = 51;

const Layout US = {"evdev+aliases(qwerty)", "pc+us+inet(evdev)"};
const Layout GERMAN = {"evdev+aliases(qwertz)", "pc+de+inet(evdev)"};
// AZERTY: the digits are typed with Shift; the same keys unshifted type '&', 'e acute', '"' and more.
const Layout FRENCH = {"evdev+aliases(azerty)", "pc+fr+inet(evdev)"};
const Layout GREEK = {"evdev+aliases(qwerty)", "pc+gr+inet(evdev)"};
const Layout BULGARIAN = {"evdev+aliases(qwerty)", "pc+bg+inet(evdev)"};
const Layout HEBREW = {"evdev+aliases(qwerty)", "pc+il+inet(evdev)"};
const Layout TURKISH_F = {"evdev+aliases(qwerty)", "pc+tr(f)+inet(evdev)"};
const Layout BEPO = {"evdev+aliases(azerty)", "pc+fr(bepo)+inet(evdev)"};
// Latin layouts without some of the letters a to z: Azerbaijani has no w (\u00fc in its place),
// Esperanto no q, w, x or y (\u015d, \u011d, \u0109 and \u016d in their places).
const Layout AZERBAIJANI = {"evdev+aliases(qwerty)", "pc+az+inet(evdev)"};
const Layout ESPERANTO = {"evdev+aliases(qwerty)", "pc+epo+inet(evdev)"};
// Its key in the place of Z types z, every other letter key a Bengali letter.
const Layout BENGALI = {"evdev+aliases(qwerty)", "pc+in(ben)+inet(evdev)"};
// Two layouts as players who write both set them up; Alt+Shift switches between them.
const Layout US_AND_RUSSIAN = {"evdev+aliases(qwerty)", "pc+us+ru:2+inet(evdev)+group(alt_shift_toggle)"};
const Layout US_AND_FRENCH = {"evdev+aliases(qwerty)", "pc+us+fr:2+inet(evdev)"};
const Layout FRENCH_AND_US = {"evdev+aliases(azerty)", "pc+fr+us:2+inet(evdev)"};
const Layout US_AND_GREEK = {"evdev+aliases(qwerty)", "pc+us+gr:2+inet(evdev)"};
const Layout US_AND_HEBREW = {"evdev+aliases(qwerty)", "pc+us+il:2+inet(evdev)"};
// The right Alt key is the mode switch: held, it chooses the Russian group (the option grp:switch).
const Layout US_AND_RUSSIAN_ON_RIGHT_ALT = {"evdev+aliases(qwerty)", "pc+us+ru:2+inet(evdev)+group(switch)"};
// The right Alt key is Alt in the US group, the third-level shift in the German.
const Layout US_AND_GERMAN = {"evdev+aliases(qwerty)", "pc+us+de:2+inet(evdev)"};
// Neo: the third-level shift is on Caps Lock and the key of #, right Alt is the fifth-level shift;
// the third level of the key marked Q types '&', of D ':', of V '_'.
const Layout NEO = {"evdev+aliases(qwertz)", "pc+de(neo)+inet(evdev)"};
// Polish (programmer's): right Alt is AltGr, and AltGr+L types l with stroke, a letter Latin-1 lacks.
const Layout POLISH = {"evdev+aliases(qwerty)", "pc+pl+inet(evdev)"};
// Persian: the digit row types the Persian digits (U+06F0 to U+06F9), and no key types '0' to '9'.
const Layout PERSIAN = {"evdev+aliases(qwerty)", "pc+ir+inet(evdev)"};

const SDL_Keycode CYRILLIC_TSE = 0x446;

// The game as the input tests set it up, its keys from a real keyboard.
class KeyboardLayout : public OnARealKeyboard<InputTest>
{
protected:
	void SetUp() override
	{
		g_keyRepeat = KeyRepeat();
		g_carriedKeys = CarriedKeys();
		ASSERT_NO_FATAL_FAILURE(OnARealKeyboard::SetUp());
		if(IsSkipped())
			return;
		groundAroundPlayer();
		g_engine.setupKeyBindings(false);
	}
	void TearDown() override
	{
		g_keyRepeat = KeyRepeat();
		g_carriedKeys = CarriedKeys();
		OnARealKeyboard::TearDown();
	}

	void useLayout(const Layout& layout, std::uint32_t group, SDL_Keycode keyOfW)
	{
		m_keyboard.useLayout(layout, group, keyOfW);
	}
	void fake(KeyCode key, bool down) { m_keyboard.fake(key, down); }
	void type(const std::vector<KeyCode>& keys) { m_keyboard.type(keys); }
	KeyCode code(KeySym symbol) { return m_keyboard.code(symbol); }
	unsigned group() { return m_keyboard.group(); }

	// What the session sent, a logout without the away-from-keyboard count it sends first.
	static Calls takeCallsOfKeys()
	{
		Calls calls = takeCalls();
		calls.erase(std::remove(calls.begin(), calls.end(), "sent e9 00 00"), calls.end());
		return calls;
	}
};
}

// US and Russian, Russian active when SDL starts: SDL gives the letter keys their Cyrillic codes for
// the whole session, whichever group is active later. Ctrl+O, Ctrl+L and W/A/S/D act all the same,
// before and after the player switches to US; a walk key held on while a hotkey is pressed keeps
// the walking going.
TEST_F(KeyboardLayout, KeysOfALayoutStartedInCyrillicActAsTheirPlaces)
{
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

// Each layout loaded with the group active when SDL reads it, then the group the player switches to
// (XkbLockGroup, as Alt+Shift does; SDL keeps the codes of the first), and keys pressed by their
// places. The bindings name the letters a to z: on a layout whose letter keys type none, the letter
// keys count as the US letters in their places whatever they type, ASCII punctuation too; a Latin
// layout's keys count as what they type, its own letters beyond a to z binding nothing, except where
// the layout has no key for the US letter in that place at all.
TEST_F(KeyboardLayout, KeysCountAsTheirPlacesOnlyWhereTheGroupActiveHasNoLatinLetters)
{
	const struct
	{
		const char* what;
		const Layout* layout;
		unsigned startGroup;
		SDL_Keycode keyOfW;
		unsigned activeGroup;
		bool wasd;
		std::vector<KeyCode> keys;
		Calls calls;
		// Ctrl+A selects the chat line's text.
		bool selectsLine;
	} cases[] = {
		{"Greek Ctrl+; in the place of Q logs out", &GREEK, 0, 0x3C2, 0, false, {LEFT_CONTROL, PLACE_OF_Q},
			{"sent 14"}, false},
		{"Bulgarian Ctrl+, in the place of Q logs out", &BULGARIAN, 0, 0x443, 0, false, {LEFT_CONTROL, PLACE_OF_Q},
			{"sent 14"}, false},
		{"Hebrew Ctrl+/ in the place of Q logs out", &HEBREW, 0, '\'', 0, false, {LEFT_CONTROL, PLACE_OF_Q},
			{"sent 14"}, false},
		{"Hebrew ' in the place of W walks north", &HEBREW, 0, '\'', 0, true, {PLACE_OF_W}, {"sent 65"}, false},
		{"Hebrew Ctrl+' in the place of W turns north", &HEBREW, 0, '\'', 0, true, {LEFT_CONTROL, PLACE_OF_W},
			{"sent 6f"}, false},
		{"Bengali Ctrl+L logs out", &BENGALI, 0, 0x9C8, 0, false, {LEFT_CONTROL, PLACE_OF_L}, {"sent 14"}, false},
		{"Russian Ctrl+L logs out", &US_AND_RUSSIAN, 1, CYRILLIC_TSE, 1, false, {LEFT_CONTROL, PLACE_OF_L},
			{"sent 14"}, false},
		{"Russian D walks east", &US_AND_RUSSIAN, 1, CYRILLIC_TSE, 1, true, {PLACE_OF_D}, {"sent 66"}, false},
		{"Russian \u0445 in the place of [ does nothing", &US_AND_RUSSIAN, 1, CYRILLIC_TSE, 1, true,
			{PLACE_OF_LEFT_BRACKET}, {}, false},
		{"Turkish F Ctrl+\u011f in the place of E closes no channel", &TURKISH_F, 0, 'g', 0, false,
			{LEFT_CONTROL, PLACE_OF_E}, {}, false},
		{"Turkish F Ctrl+E on its own key closes the channel", &TURKISH_F, 0, 'g', 0, false,
			{LEFT_CONTROL, PLACE_OF_D}, {"sent 99 05 00"}, false},
		{"B\u00c9PO \u00e9 in the place of W does not walk", &BEPO, 0, 0xE9, 0, true, {PLACE_OF_W}, {}, false},
		{"B\u00c9PO W on its own key walks north", &BEPO, 0, 0xE9, 0, true, {PLACE_OF_RIGHT_BRACKET}, {"sent 65"},
			false},
		{"Azerbaijani \u00fc in the place of W walks north", &AZERBAIJANI, 0, 0xFC, 0, true, {PLACE_OF_W},
			{"sent 65"}, false},
		{"Esperanto Ctrl+\u015d in the place of Q logs out", &ESPERANTO, 0, 0x11D, 0, false,
			{LEFT_CONTROL, PLACE_OF_Q}, {"sent 14"}, false},
		{"US Ctrl+L logs out", &US, 0, 'w', 0, false, {LEFT_CONTROL, PLACE_OF_L}, {"sent 14"}, false},
		{"German \u00fc in the place of [ does nothing", &GERMAN, 0, 'w', 0, true, {PLACE_OF_LEFT_BRACKET}, {},
			false},
		{"AZERTY Z in the place of W does not walk", &FRENCH, 0, 'z', 0, true, {PLACE_OF_W}, {}, false},
		{"AZERTY W in the place of Z walks north", &FRENCH, 0, 'z', 0, true, {PLACE_OF_Z}, {"sent 65"}, false},
		{"us,fr switched to fr: Ctrl+A in the place of Q selects the chat line", &US_AND_FRENCH, 0, 'w', 1, false,
			{LEFT_CONTROL, PLACE_OF_Q}, {}, true},
		{"us,fr switched to fr: Ctrl+Q in the place of A logs out", &US_AND_FRENCH, 0, 'w', 1, false,
			{LEFT_CONTROL, PLACE_OF_A}, {"sent 14"}, false},
		{"us,fr switched to fr: Z in the place of W does not walk", &US_AND_FRENCH, 0, 'w', 1, true, {PLACE_OF_W},
			{}, false},
		{"us,fr switched to fr: W in the place of Z walks north", &US_AND_FRENCH, 0, 'w', 1, true, {PLACE_OF_Z},
			{"sent 65"}, false},
		{"us,fr switched to fr: A in the place of Q walks west", &US_AND_FRENCH, 0, 'w', 1, true, {PLACE_OF_Q},
			{"sent 68"}, false},
		{"us,fr started in fr, switched to us: Ctrl+Q logs out", &US_AND_FRENCH, 1, 'z', 0, false,
			{LEFT_CONTROL, PLACE_OF_Q}, {"sent 14"}, false},
		{"us,fr started in fr, switched to us: W walks north", &US_AND_FRENCH, 1, 'z', 0, true, {PLACE_OF_W},
			{"sent 65"}, false},
		{"fr,us switched to us: Ctrl+Q logs out", &FRENCH_AND_US, 0, 'z', 1, false, {LEFT_CONTROL, PLACE_OF_Q},
			{"sent 14"}, false},
		{"fr,us switched to us: Ctrl+A selects the chat line", &FRENCH_AND_US, 0, 'z', 1, false,
			{LEFT_CONTROL, PLACE_OF_A}, {}, true},
		{"fr,us started in us, switched to fr: Ctrl+A in the place of Q selects the chat line", &FRENCH_AND_US, 1,
			'w', 0, false, {LEFT_CONTROL, PLACE_OF_Q}, {}, true},
		{"us,gr started in Greek: Ctrl+Q logs out", &US_AND_GREEK, 1, 0x3C2, 1, false, {LEFT_CONTROL, PLACE_OF_Q},
			{"sent 14"}, false},
		{"us,gr started in Greek, switched to us: Ctrl+Q logs out", &US_AND_GREEK, 1, 0x3C2, 0, false,
			{LEFT_CONTROL, PLACE_OF_Q}, {"sent 14"}, false},
		{"us,gr started in us, switched to Greek: Ctrl+; in the place of Q logs out", &US_AND_GREEK, 0, 'w', 1,
			false, {LEFT_CONTROL, PLACE_OF_Q}, {"sent 14"}, false},
		{"us,il started in Hebrew: W walks north", &US_AND_HEBREW, 1, '\'', 1, true, {PLACE_OF_W}, {"sent 65"},
			false},
		{"us,il started in Hebrew, switched to us: W walks north", &US_AND_HEBREW, 1, '\'', 0, true, {PLACE_OF_W},
			{"sent 65"}, false},
		{"us,il started in Hebrew, switched to us: Ctrl+Q logs out", &US_AND_HEBREW, 1, '\'', 0, false,
			{LEFT_CONTROL, PLACE_OF_Q}, {"sent 14"}, false},
		{"us,il started in us, switched to Hebrew: Ctrl+O asks for the channels", &US_AND_HEBREW, 0, 'w', 1, false,
			{LEFT_CONTROL, PLACE_OF_O}, {"sent 97"}, false},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		useLayout(*c.layout, c.startGroup, c.keyOfW);
		m_keyboard.lockGroup(c.activeGroup);
		drainEvents();
		ASSERT_EQ(SDL_GetKeyFromScancode(SDL_SCANCODE_W), c.keyOfW) << "SDL followed the switch of the group";
		g_engine.setupKeyBindings(c.wasd);
		g_chat.resetChannels();
		g_chat.openChannel(5, "Trade", false, true);
		g_chat.selectChannelById(5);
		g_chat.setInputText("hello");
		takeCalls();
		type(c.keys);
		EXPECT_EQ(takeCallsOfKeys(), c.calls);
		const GUI_TextBox& line = g_chat.getInputBox();
		EXPECT_EQ(line.getSelectionEnd() - line.getSelectionStart() == 5, c.selectsLine) << "Ctrl+A";
		m_player->stopWalk();
		takeCalls();
	}
}

// US set anew to us,fr while the client runs: the keys of the US group stay as they were, and SDL
// tells of no change; the French group, switched to, has its own keys all the same.
TEST_F(KeyboardLayout, KeysFollowAGroupAddedToTheLayoutSetAnew)
{
	useLayout(US, 0, SDLK_w);
	type({LEFT_CONTROL, PLACE_OF_L});
	takeCalls();
	useLayout(US_AND_FRENCH, 0, SDLK_w);
	m_keyboard.lockGroup(1);
	g_chat.setInputText("hello");
	type({LEFT_CONTROL, PLACE_OF_Q});
	EXPECT_EQ(takeCallsOfKeys(), Calls{}) << "Ctrl+Q";
	const GUI_TextBox& line = g_chat.getInputBox();
	EXPECT_EQ(line.getSelectionEnd() - line.getSelectionStart(), 5u) << "Ctrl+A";
}

// The chat line's and a dialog's text fields take Ctrl+V, Ctrl+A and Ctrl+X by the places of V, A and
// X on a Russian keyboard.
TEST_F(KeyboardLayout, TheTextFieldsKeysOfACyrillicKeyboardAreTheLettersInTheirPlaces)
{
	useLayout(US_AND_RUSSIAN, 1, CYRILLIC_TSE);
	ASSERT_EQ(SDL_SetClipboardText("hello"), 0) << SDL_GetError();
	type({LEFT_CONTROL, code(XK_Cyrillic_em)});
	EXPECT_EQ(g_chat.getInputText(), "hello");
	type({LEFT_CONTROL, code(XK_Cyrillic_ef)});
	ASSERT_EQ(SDL_SetClipboardText("other"), 0) << SDL_GetError();
	type({LEFT_CONTROL, code(XK_Cyrillic_che)});
	EXPECT_EQ(g_chat.getInputText(), "");
	char* clipboard = SDL_GetClipboardText();
	EXPECT_STREQ(clipboard, "hello");
	SDL_free(clipboard);
	auto* dialog = new GUI_Window(Rect(0, 0, 200, 100), "Dialog", 5, DialogOwner::Program);
	auto* field = new GUI_TextBox(Rect(10, 20, 100, 20), "", 3000, 255, 255, 255);
	dialog->addChild(field);
	g_engine.showDialog(dialog, true);
	type({LEFT_CONTROL, code(XK_Cyrillic_em)});
	EXPECT_EQ(field->getText(), "hello");
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
}

// In W/A/S/D mode, W held; the layout changes under it (set anew, or the group switched), so that
// the key now types z. It is still the W held: a hotkey pressed meanwhile leaves the repeat with it,
// and its release ends the walk and the repeat of the key as it was pressed.
TEST_F(KeyboardLayout, AReleaseEndsThePressOfTheSameKeyWhateverTheLayoutDidMeanwhile)
{
	const struct
	{
		const char* what;
		const Layout* layout;
		const Layout* changedTo;
		unsigned changedGroup;
	} cases[] = {
		{"us set anew to fr", &US, &FRENCH, 0},
		{"us,fr switched to fr", &US_AND_FRENCH, nullptr, 1},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		useLayout(*c.layout, 0, SDLK_w);
		g_engine.setupKeyBindings(true);
		g_tickStamp = 1000;
		takeCalls();
		fake(PLACE_OF_W, true);
		EXPECT_EQ(takeCalls(), Calls{"sent 65"});
		EXPECT_TRUE(g_keyRepeat.repeats(SDLK_w));
		if(c.changedTo)
			useLayout(*c.changedTo, c.changedGroup, SDLK_z);
		else
			m_keyboard.lockGroup(c.changedGroup);
		type({code(XK_F5)});
		EXPECT_EQ(g_keyRepeat.m_heldKey, SDLK_w) << "the repeat moved from the held walk key";
		fake(PLACE_OF_W, false);
		EXPECT_FALSE(g_keyRepeat.m_held) << "the repeat walks on";
		// Two seconds of frames: no step more.
		for(const TickStamp end = g_tickStamp + 2000; g_tickStamp < end; g_tickStamp += 16)
		{
			m_player->stopWalk();
			tickKeyRepeat();
			drainEvents();
		}
		m_player->stopWalk();
		EXPECT_EQ(takeCalls(), Calls{});
	}
}

// Where a key is AltGr in the group active (German's right Alt, the third-level shift; right Alt as
// the mode switch that holds the second group; Neo's Caps Lock and key of #, which SDL reports as
// right Alt though Neo's right Alt is no AltGr), also where SDL read a group in which it is Alt, a key
// pressed with it only types its character: AltGr+Q types '@' and AltGr+D 'ð' on German without
// showing the default channel, AltGr+W does not walk in W/A/S/D mode, a click with it is no
// Alt+click, and a stack dropped with AltGr and Shift is not dropped with Shift (one moved): the Move
// Items dialog asks. Left Alt stays Alt there, and on a US layout so does right Alt; what a letter
// with Alt types is no business of this test.
TEST_F(KeyboardLayout, AltGrTypesWhereAltActs)
{
	engine().setClassicControl(false);
	Creature* rat = makeCreature(0x40000001, "Rat", false);
	putOnMap(nearPlayer(1, 0), rat);
	ThingType stackable;
	Item* stack = makeItem(nearPlayer(-1, 0), 3031, 25, &stackable);
	putOnMap(nearPlayer(-1, 0), stack);
	const struct
	{
		const char* what;
		const Layout* layout;
		SDL_Keycode keyOfW;
		// The group switched to after SDL read the layout's first.
		unsigned activeGroup;
		KeyCode alt;
		// What the key pressed as Alt or AltGr is in that group.
		KeySym altSymbol;
		bool acts;
		// Null where Alt acts.
		const char* typed;
	} cases[] = {
		{"German AltGr", &GERMAN, SDLK_w, 0, RIGHT_ALT, XK_ISO_Level3_Shift, false, "@\xf0"},
		{"German left Alt", &GERMAN, SDLK_w, 0, LEFT_ALT, XK_Alt_L, true, nullptr},
		{"US right Alt", &US, SDLK_w, 0, RIGHT_ALT, XK_Alt_R, true, nullptr},
		// SDL read the US group, in which the key is Alt.
		{"us,de switched to German: AltGr", &US_AND_GERMAN, SDLK_w, 1, RIGHT_ALT, XK_ISO_Level3_Shift, false,
			"@\xf0"},
		{"Neo's Caps Lock", &NEO, SDLK_v, 0, CAPS_LOCK, XK_ISO_Level3_Shift, false, "&:"},
		{"Neo's key of #", &NEO, SDLK_v, 0, PLACE_OF_BACKSLASH, XK_ISO_Level3_Shift, false, "&:"},
		// Held, it types the Cyrillic letters, which Latin-1 lacks.
		{"right Alt as the mode switch", &US_AND_RUSSIAN_ON_RIGHT_ALT, SDLK_w, 0, RIGHT_ALT, XK_Mode_switch, false,
			""},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		useLayout(*c.layout, 0, c.keyOfW);
		m_keyboard.lockGroup(c.activeGroup);
		ASSERT_EQ(m_keyboard.symbol(c.alt, c.activeGroup), c.altSymbol);
		g_chat.resetChannels();
		g_chat.setInputText("");
		g_chat.openChannel(5, "Trade", false, true);
		g_chat.selectChannelById(5);
		takeCalls();
		// Typed at a person's pace, which the chat line's guard against floods lets through.
		g_tickStamp += 100;
		type({c.alt, code(XK_q)});
		g_tickStamp += 100;
		type({c.alt, code(XK_d)});
		if(c.typed)
			EXPECT_EQ(g_chat.getInputText(), c.typed);
		EXPECT_EQ(g_chat.getCurrentChannel()->m_id != 5, c.acts) << "Alt+D shows the default channel";
		g_engine.setupKeyBindings(true);
		type({c.alt, PLACE_OF_W});
		g_engine.setupKeyBindings(false);
		EXPECT_EQ(takeCalls(), Calls{}) << "W walks";

		fake(c.alt, true);
		leftClick(screenX(nearPlayer(1, 0)), screenY(nearPlayer(1, 0)));
		fake(c.alt, false);
		EXPECT_EQ(takeCalls(), c.acts ? Calls{"sent a1 01 00 00 40"} : Calls{}) << "Alt+click attacks";
		g_game.setAttackTargetId(0);

		fake(LEFT_SHIFT, true);
		fake(c.alt, true);
		engine().onLButtonDown(screenX(nearPlayer(-1, 0)), screenY(nearPlayer(-1, 0)));
		engine().onMouseMove(screenX(nearPlayer(0, 1)), screenY(nearPlayer(0, 1)));
		g_tickStamp += 300;
		engine().onLButtonUp(screenX(nearPlayer(0, 1)), screenY(nearPlayer(0, 1)));
		fake(c.alt, false);
		fake(LEFT_SHIFT, false);
		EXPECT_EQ(takeCalls(), Calls{}) << "dropped as with Shift alone";
		EXPECT_NE(g_engine.findDialog(MOVE_ITEMS_DIALOG_TYPE), nullptr);
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
}

// A quick AltGr+D on German, both keys pressed and let go before the main loop reads any of them:
// D was pressed while AltGr was held, so it types 'ð' and does not show the default channel.
TEST_F(KeyboardLayout, AKeyPressedWithAltGrCountsWithItThoughBothWentUpBeforeTheFrameReadThem)
{
	useLayout(GERMAN, 0, SDLK_w);
	g_chat.resetChannels();
	g_chat.setInputText("");
	g_chat.openChannel(5, "Trade", false, true);
	g_chat.selectChannelById(5);
	const std::pair<KeyCode, bool> keys[] = {{RIGHT_ALT, true}, {code(XK_d), true}, {code(XK_d), false},
		{RIGHT_ALT, false}};
	for(const auto& [key, down] : keys)
		XTestFakeKeyEvent(m_keyboard.display(), key, down, CurrentTime);
	XSync(m_keyboard.display(), False);
	pollfd unread = {m_keyboard.sdlConnection(), POLLIN, 0};
	ASSERT_EQ(poll(&unread, 1, PATIENCE_MS), 1) << "the keys did not reach SDL's connection";
	g_tickStamp += 100;
	drainEvents();
	EXPECT_EQ(g_chat.getInputText(), "\xf0");
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, 5) << "Alt+D shows the default channel";
	EXPECT_EQ(takeCalls(), Calls{});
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

	XTestFakeKeyEvent(m_keyboard.display(), code(XK_Right), False, CurrentTime);
	XSync(m_keyboard.display(), False);
	pollfd unread = {m_keyboard.sdlConnection(), POLLIN, 0};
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
		const unsigned numLock = XkbKeysymToModifiers(m_keyboard.display(), XK_Num_Lock);
		ASSERT_NE(numLock, 0u);
		XkbLockModifiers(m_keyboard.display(), XkbUseCoreKbd, numLock, numLock);
		XSync(m_keyboard.display(), False);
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
		XkbLockModifiers(m_keyboard.display(), XkbUseCoreKbd, numLock, 0);
		XSync(m_keyboard.display(), False);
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
	ASSERT_EQ(m_keyboard.symbol(RIGHT_ALT, 0), XK_ISO_Level3_Shift);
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
