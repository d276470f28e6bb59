#include "InputFixture.h"
#include "support/GameWire.h"
#include "ProbeElement.h"

#include "engine/CarriedKeys.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "engine/KeyRepeat.h"
#include "foundation/DebugLog.h"
#include "foundation/UserEvents.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_Console.h"
#include "gui/DiagnosticsConsole.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_MultiTextBox.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "support/EngineTestAccess.h"
#include "support/KeyEvents.h"
#include "world/Automap.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
using Calls = std::vector<std::string>;

const std::int32_t DIALOG_DISMISS_ELEMENT = 2001;
const std::int32_t FIRST_FIELD_ELEMENT = 3000;

void setKeyHeld(SDL_Keycode key, bool held)
{
	const_cast<Uint8*>(SDL_GetKeyboardState(nullptr))[SDL_GetScancodeFromKey(key)] = held ? 1 : 0;
}

class KeyboardInput : public InputTest
{
protected:
	void SetUp() override
	{
		InputTest::SetUp();
		groundAroundPlayer();
	}

	// A dialog with a focused field and a dismiss button, both writing into m_log.
	GUI_Window* showDialog()
	{
		auto* window = new GUI_Window(Rect(0, 0, 200, 100), "Dialog", 5, DialogOwner::Program);
		window->addChild(new ProbeElement(FIRST_FIELD_ELEMENT, Rect(10, 20, 100, 20), m_log));
		window->addChild(new ProbeElement(DIALOG_DISMISS_ELEMENT, Rect(10, 60, 50, 20), m_log));
		engine().showDialog(window, true);
		return window;
	}

	// The step the player takes at once in a direction: its walk message.
	static std::string walkCall(Direction direction)
	{
		static const char* const MESSAGES[] = {"sent 65", "sent 66", "sent 67", "sent 68"};
		return MESSAGES[direction];
	}

	std::vector<std::string> m_log;
};
}

TEST_F(KeyboardInput, AnOpenMenuSwallowsKeysButNotText)
{
	auto* menu = new GUI_ContextMenu();
	menu->addEntry(CONTEXT_MENU_PLAIN, 1, "Entry", "");
	engine().openContextMenu(menu, 10, 10);
	pressKey(SDLK_f, KMOD_CTRL);
	pressKey(SDLK_RETURN, KMOD_ALT);
	pressKey(SDLK_UP);
	releaseKey(SDLK_UP);
	engine().onTextInput("x");
	EXPECT_FALSE(engine().getFullscreen());
	EXPECT_EQ(takeCalls(), Calls{});
	EXPECT_EQ(g_chat.getInputText(), "x");
}

TEST_F(KeyboardInput, ADialogTakesKeysExceptTheDisplayActionsAndEscapeDismissesIt)
{
	showDialog();
	pressKey(SDLK_f, KMOD_CTRL);
	EXPECT_TRUE(engine().getFullscreen());
	pressKey(SDLK_ESCAPE);
	pressKey(SDLK_UP);
	engine().onTextInput("x");
	EXPECT_EQ(m_log, (Calls{"down 230,250", "up 230,250", "key 1073741906 0", "text x"}));
	// Neither Stop All Actions nor a step: the dialog had the keys alone.
	EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(KeyboardInput, CtrlShiftDTogglesTheDiagnosticsConsoleAndCtrlShiftRTheRendererOverlay)
{
	const std::uint16_t ctrlShift = KMOD_CTRL | KMOD_SHIFT;
	pressKey(SDLK_d, ctrlShift);
	pressKey(SDLK_r, ctrlShift);
	EXPECT_TRUE(EngineTestAccess::isDebugLogShown(engine()));
	EXPECT_TRUE(EngineTestAccess::isRendererInfoShown(engine()));
	pressKey(SDLK_d, ctrlShift);
	pressKey(SDLK_r, ctrlShift);
	EXPECT_FALSE(EngineTestAccess::isDebugLogShown(engine()));
	EXPECT_FALSE(EngineTestAccess::isRendererInfoShown(engine()));
	EXPECT_EQ(takeCalls(), Calls{});
}

// The console shows on the clipboard what reaches it: Ctrl+A and Ctrl+C copy the whole log, and
// a press that clears the selection leaves nothing to copy.
TEST_F(KeyboardInput, AShownConsoleTakesEveryEventBeforeTheDialogAndTheGame)
{
	auto clipboard = []() {
		char* text = SDL_GetClipboardText();
		std::string copied = text ? text : "";
		SDL_free(text);
		SDL_SetClipboardText("");
		return copied;
	};
	DiagnosticsConsole::clear();
	DebugLog::addLogLine(DEBUG_LOG_INFORMATION, "seen");
	DiagnosticsConsole::render(0, 0, 800, 600);
	SDL_SetClipboardText("");
	showDialog();
	EngineTestAccess::setShowDebugLog(engine(), true);
	pressKey(SDLK_a, KMOD_CTRL);
	pressKey(SDLK_c, KMOD_CTRL);
	releaseKey(SDLK_c, KMOD_CTRL);
	EXPECT_THAT(clipboard(), ::testing::EndsWith("Information: seen"));
	engine().onTextInput("x");
	engine().onLButtonDown(30, 30);
	engine().onMouseMove(31, 30);
	engine().onMouseWheel(31, 30, true);
	g_tickStamp += 100;
	engine().onLButtonUp(31, 30);
	pressKey(SDLK_c, KMOD_CTRL);
	EXPECT_EQ(clipboard(), "");
	EXPECT_EQ(takeCalls(), Calls{});
	EXPECT_EQ(m_log, Calls{});
	DiagnosticsConsole::clear();
}

TEST_F(KeyboardInput, OutOfTheGameKeysDoNothingAndTextGoesToTheMainMenu)
{
	EngineTestAccess::setInGame(engine(), false);
	auto* mainMenu = new GUI_Window(Rect(0, 0, 200, 100), "Main", 0, DialogOwner::Program);
	mainMenu->addChild(new ProbeElement(FIRST_FIELD_ELEMENT, Rect(10, 20, 100, 20), m_log));
	engine().setMainMenuWindow(mainMenu);
	pressKey(SDLK_UP);
	pressKey(SDLK_ESCAPE);
	pressKey(SDLK_F1);
	releaseKey(SDLK_UP);
	engine().onTextInput("a");
	EXPECT_EQ(takeCalls(), Calls{});
	EXPECT_EQ(m_log, Calls{"text a"});
}

TEST_F(KeyboardInput, ARepeatCarriesOutOnlyTheRepeatingActions)
{
	engine().setHotkeyText(0, "hi");
	engine().setHotkeyAutoSend(0, true);
	// Escape stops the attack.
	g_game.setAttackTargetId(5);
	struct Case
	{
		SDL_Keycode key;
		std::uint16_t modifiers;
		Calls onPress;
		Calls onRepeat;
	};
	const Case cases[] = {
		{SDLK_UP, 0, {walkCall(DIRECTION_NORTH)}, {walkCall(DIRECTION_NORTH)}},
		{SDLK_LEFT, KMOD_CTRL, {"sent 72"}, {"sent 72"}},
		{SDLK_F1, 0, {GameWire::talk(MessageMode::Say, 0, "", "hi")}, {GameWire::talk(MessageMode::Say, 0, "", "hi")}},
		{SDLK_ESCAPE, 0, {"sent be"}, {}},
		{SDLK_l, KMOD_CTRL, {"sent e9 00 00", "sent 14"}, {}},
	};
	for(const Case& test : cases)
	{
		pressKey(test.key, test.modifiers);
		EXPECT_EQ(takeCalls(), test.onPress) << test.key;
		// A step that has ended lets the repeat step again.
		m_player->stopWalk();
		pressKey(test.key, test.modifiers, 1);
		EXPECT_EQ(takeCalls(), test.onRepeat) << test.key;
	}
	// Alt+Up scrolls the minimap north on the press and on every repeat.
	g_automap.setCenterPosition(Position(100, 100, 7));
	pressKey(SDLK_UP, KMOD_ALT);
	pressKey(SDLK_UP, KMOD_ALT, 1);
	EXPECT_EQ(g_automap.getCenterPosition(), Position(100, 90, 7));
	pressKey(SDLK_f, KMOD_CTRL);
	pressKey(SDLK_f, KMOD_CTRL, 1);
	EXPECT_TRUE(engine().getFullscreen());
	// Ctrl+K opens the hotkeys dialog of the program's engine; its repeat does not open it anew.
	pressKey(SDLK_k, KMOD_CTRL);
	GUI_Window* hotkeys = g_engine.findDialog(11);
	EXPECT_NE(hotkeys, nullptr);
	pressKey(SDLK_k, KMOD_CTRL, 1);
	EXPECT_EQ(g_engine.findDialog(11), hotkeys);
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();

	// Tab steps through the chat tabs on every repeat; Ctrl+E closes only once.
	g_chat.openChannel(5, "A", false, true);
	g_chat.openChannel(6, "B", false, true);
	g_chat.selectChannelById(6);
	pressKey(SDLK_TAB);
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, -16);
	pressKey(SDLK_TAB, 0, 1);
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, -15);
	g_chat.selectChannelById(6);
	pressKey(SDLK_e, KMOD_CTRL);
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, 5);
	pressKey(SDLK_e, KMOD_CTRL, 1);
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, 5);
	EXPECT_EQ(takeCalls(), Calls{"sent 99 06 00"});
}

TEST_F(KeyboardInput, BoundActionsReachTheSession)
{
	engine().setHotkeyText(13, "exura");
	g_game.sendFollow(m_player);
	g_game.enableFeature(FeatureMounts);
	// An action the default table leaves without a key acts when a binding names it.
	engine().addKeyBinding(0, SDLK_F15, 0, 48);
	takeCalls();
	g_automap.setCenterPosition(Position(100, 100, 7));
	struct Case
	{
		SDL_Keycode key;
		std::uint16_t modifiers;
		Calls calls;
	};
	const Case cases[] = {
		// Walking stops following first; the hotkey text waits in the chat line.
		{SDLK_DOWN, 0, {"sent a2 00 00 00 00", walkCall(DIRECTION_SOUTH)}},
		{SDLK_F2, KMOD_SHIFT, {}},
		{SDLK_F1, KMOD_CTRL | KMOD_SHIFT, {}},
		{SDLK_TAB, KMOD_SHIFT, {}},
		{SDLK_g, KMOD_CTRL, {}},
		{SDLK_PAGEDOWN, KMOD_ALT, {}},
		{SDLK_w, 0, {}},
		{SDLK_F15, 0, {"sent d4 01"}},
	};
	for(const Case& test : cases)
	{
		pressKey(test.key, test.modifiers);
		EXPECT_EQ(takeCalls(), test.calls) << test.key;
	}
	EXPECT_EQ(g_chat.getInputText(), "exura");
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, -15);
	// Alt+PageDown showed the floor below on the minimap.
	EXPECT_EQ(g_automap.getCenterPosition(), Position(100, 100, 8));
	// Ctrl+G opened the real character list.
	EXPECT_NE(g_engine.findDialog(14), nullptr);
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();

	pressKey(SDLK_h, KMOD_CTRL);
	EXPECT_EQ(engine().getMouseMode(), 7);
}

// The session sends the modes of the program's engine, so here the keys go to that engine: each
// key changes its option, then all four modes go out (0xA0: attack, chase, secure, PvP).
TEST_F(KeyboardInput, FightModeKeysChangeTheirOptionThenSendAllModes)
{
	const std::uint8_t kept[] = {g_engine.getAttackMode(), g_engine.getChaseMode(), g_engine.getSecureMode(),
		g_engine.getPvpMode()};
	g_engine.setupKeyBindings(false);
	g_engine.addKeyBinding(0, SDLK_F13, 0, 83);
	g_engine.addKeyBinding(0, SDLK_F14, 0, 86);
	g_engine.setAttackMode(1);
	g_engine.setChaseMode(0);
	g_engine.setSecureMode(1);
	g_engine.setPvpMode(0);
	g_game.enableFeature(FeaturePvpMode);
	takeCalls();
	const struct
	{
		SDL_Keycode key;
		const char* sent;
	} cases[] = {
		{SDLK_F13, "sent a0 01 01 01 00"},
		{SDLK_F13, "sent a0 01 00 01 00"},
		{SDLK_F14, "sent a0 01 00 01 03"},
	};
	for(const auto& test : cases)
	{
		SDL_KeyboardEvent event;
		SDL_zero(event);
		event.type = SDL_KEYDOWN;
		event.state = SDL_PRESSED;
		event.keysym.sym = test.key;
		g_engine.onKeyDown(event);
		EXPECT_EQ(takeCalls(), Calls{test.sent}) << test.key;
	}
	g_engine.setupKeyBindings(false);
	g_engine.setAttackMode(kept[0]);
	g_engine.setChaseMode(kept[1]);
	g_engine.setSecureMode(kept[2]);
	g_engine.setPvpMode(kept[3]);
}

TEST_F(KeyboardInput, CopyFromTheConsoleGoesToTheChatLineAndTheChannelConsole)
{
	g_chat.resetChannels();
	g_chat.addMessage(-16, MessageMode::Say, 0, "", 0, "copy me", 0);
	GUI_Console& console = *g_chat.getCurrentChannel()->m_console;
	console.refresh();
	console.selectAll();
	SDL_SetClipboardText("");
	pressKey(SDLK_c, KMOD_CTRL);
	char* copied = SDL_GetClipboardText();
	EXPECT_NE(std::string(copied).find("copy me"), std::string::npos);
	SDL_free(copied);
	EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(KeyboardInput, EnterSendsTheLineAndInTheWasdModeSwitchesTheChatInput)
{
	g_chat.setInputText("hi");
	pressKey(SDLK_RETURN);
	EXPECT_EQ(takeCalls(), Calls{GameWire::talk(MessageMode::Say, 0, "", "hi")});
	EXPECT_EQ(g_chat.getInputText(), "");
	EXPECT_FALSE(engine().isWasdChatActive());

	// The chat area's button: the mode on, its layout installed, the chat input off.
	g_chat.setWasdMode(true);
	engine().setupKeyBindings(true);
	pressKey(SDLK_w);
	EXPECT_EQ(takeCalls(), Calls{walkCall(DIRECTION_NORTH)});
	m_player->stopWalk();
	pressKey(SDLK_RETURN);
	EXPECT_TRUE(engine().isWasdChatActive());
	pressKey(SDLK_w);
	EXPECT_EQ(takeCalls(), Calls{});
	g_chat.setInputText("ho");
	pressKey(SDLK_KP_ENTER);
	EXPECT_FALSE(engine().isWasdChatActive());
	pressKey(SDLK_w);
	EXPECT_EQ(takeCalls(), (Calls{GameWire::talk(MessageMode::Say, 0, "", "ho"), walkCall(DIRECTION_NORTH)}));
}

TEST_F(KeyboardInput, OnlyAPlainReleaseOfAWalkKeyReleasesTheWalk)
{
	releaseKey(SDLK_UP, KMOD_CTRL);
	EXPECT_EQ(takeCalls(), Calls{});
	// A plain release lets a step that is still running end the walk: the key no longer asks for
	// the next step in its direction.
	pressKey(SDLK_UP);
	EXPECT_EQ(takeCalls(), Calls{"sent 65"});
	pressKey(SDLK_UP, 0, 1);
	releaseKey(SDLK_UP, KMOD_CTRL);
	m_player->stopWalk();
	EXPECT_EQ(takeCalls(), Calls{"sent 65"});
	pressKey(SDLK_UP, 0, 1);
	releaseKey(SDLK_UP);
	releaseKey(SDLK_BACKSPACE);
	m_player->stopWalk();
	EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(KeyboardInput, TheChatEditingKeysNeedTheirExactModifiers)
{
	for(const char* line : {"one", "two"})
	{
		g_chat.setInputText(line);
		g_chat.sendInputLine();
	}
	takeCalls();
	pressKey(SDLK_UP, KMOD_SHIFT);
	pressKey(SDLK_UP, KMOD_SHIFT);
	EXPECT_EQ(g_chat.getInputText(), "one");
	pressKey(SDLK_DOWN, KMOD_SHIFT);
	EXPECT_EQ(g_chat.getInputText(), "two");
	// Shift+Left selects the last character, which Delete then erases.
	pressKey(SDLK_LEFT, KMOD_SHIFT);
	pressKey(SDLK_DELETE);
	EXPECT_EQ(g_chat.getInputText(), "tw");
	// Plain Up walks instead; Ctrl+Shift+V is no editing key.
	pressKey(SDLK_UP);
	pressKey(SDLK_v, KMOD_CTRL | KMOD_SHIFT);
	EXPECT_EQ(g_chat.getInputText(), "tw");
	EXPECT_EQ(takeCalls(), Calls{walkCall(DIRECTION_NORTH)});
}

// Typed text and the clipboard come in UTF-8 (RFC 3629: \u0436 d0 b6, the euro sign e2 82 ac); what
// Latin-1 lacks is left out, and where nothing is left, nothing takes the selection's place: the
// chat's line and a dialog's text keep their text and their selection. A letter Latin-1 has (\u00e9,
// c3 a9, Latin-1 e9) replaces the selection.
TEST_F(KeyboardInput, TypingOrPastingOnlyLettersLatin1LacksOverASelectionChangesNothing)
{
	auto type = [](const char* utf8) {
		g_tickStamp += 100;
		SDL_Event event;
		SDL_zero(event);
		event.type = SDL_TEXTINPUT;
		std::snprintf(event.text.text, sizeof(event.text.text), "%s", utf8);
		ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
		drainEvents();
	};
	auto paste = [](const char* utf8) {
		ASSERT_EQ(SDL_SetClipboardText(utf8), 0) << SDL_GetError();
		pressAndRelease(SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL);
	};
	const struct
	{
		const char* what;
		std::function<void()> edit;
	} edits[] = {
		{"typed \u0436", [&] { type("\xd0\xb6"); }},
		{"typed the euro sign", [&] { type("\xe2\x82\xac"); }},
		{"pasted \u0436\u0436 and the euro sign", [&] { paste("\xd0\xb6\xd0\xb6\xe2\x82\xac"); }},
		{"pasted from an empty clipboard", [&] { paste(""); }},
	};
	auto* dialog = new GUI_Window(Rect(0, 0, 200, 100), "Dialog", 5, DialogOwner::Program);
	auto* notes = new GUI_MultiTextBox(Rect(10, 20, 150, 60), true, "", FIRST_FIELD_ELEMENT, 255, 255, 255);
	dialog->addChild(notes);
	const struct
	{
		const char* what;
		GUI_SelectableText* box;
		GUI_Window* dialog;
	} places[] = {
		{"the chat's line", &g_chat.getInputBox(), nullptr},
		{"a dialog's text", notes, dialog},
	};
	for(const auto& place : places)
	{
		SCOPED_TRACE(place.what);
		if(place.dialog)
			g_engine.showDialog(place.dialog, true);
		for(const auto& edit : edits)
		{
			SCOPED_TRACE(edit.what);
			if(place.dialog)
				notes->setText("hello");
			else
				g_chat.setInputText("hello");
			pressAndRelease(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL);
			ASSERT_EQ(place.box->getSelectionEnd() - place.box->getSelectionStart(), 5u);
			edit.edit();
			EXPECT_EQ(place.box->getText(), "hello");
			EXPECT_EQ(place.box->getSelectionStart(), 0u);
			EXPECT_EQ(place.box->getSelectionEnd(), 5u);
		}
		type("\xc3\xa9");
		EXPECT_EQ(place.box->getText(), "\xe9");
	}
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
}

TEST_F(KeyboardInput, PrintScreenTakesAScreenshotOnlyWhenTheOptionIsOn)
{
	for(bool on : {false, true})
	{
		engine().setScreenshotOnPrtsc(on);
		pressKey(SDLK_PRINTSCREEN);
		SDL_Event event;
		bool queued = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT) == 1;
		EXPECT_EQ(queued, on);
		if(queued)
		{
			EXPECT_EQ(event.user.code, USER_EVENT_SCREENSHOT);
			EXPECT_NE(event.user.data1, nullptr);
			SDL_free(event.user.data1);
		}
	}
}

TEST_F(KeyboardInput, AQuitRequestInTheGameAsksAndKeepsTheLoopsRunning)
{
	g_running = true;
	g_surfaceLoopActive = true;
	engine().onQuitRequest();
	// The warning's dialog lives in the program's engine.
	EXPECT_NE(g_engine.findDialog(15), nullptr);
	EXPECT_TRUE(g_running);
	EXPECT_TRUE(g_surfaceLoopActive);
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
}

// Through the main loop's own dispatch and key repeat: after a hotkey pressed while an arrow is
// held, the repeat goes on with the arrow, so walking does not stop.
TEST_F(KeyboardInput, AHotkeyPressedWhileAnArrowIsHeldActsOnceAndTheRepeatContinuesOnTheArrow)
{
	g_engine.setupKeyBindings(false);
	EngineTestAccess::setInGame(g_engine, true);
	g_engine.setHotkeyText(4, "hello");
	g_keyRepeat = KeyRepeat();
	setKeyHeld(SDLK_UP, true);

	// SDL gives its own events the key's place; the key repeat's presses have none.
	auto dispatchPress = [](SDL_Keycode key, std::uint8_t state, std::uint8_t repeat) {
		SDL_Event event;
		SDL_zero(event);
		event.type = state == SDL_RELEASED ? SDL_KEYUP : SDL_KEYDOWN;
		event.key.state = state;
		event.key.repeat = repeat;
		event.key.keysym.sym = key;
		if(state != SYNTHETIC_KEY_STATE)
			event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
		dispatchEvent(event);
	};
	dispatchPress(SDLK_UP, SDL_PRESSED, 0);
	dispatchPress(SDLK_F5, SDL_PRESSED, 0);
	EXPECT_EQ(g_keyRepeat.m_heldKey, SDLK_UP);
	dispatchPress(g_keyRepeat.m_heldKey, SYNTHETIC_KEY_STATE, 1);
	// The repeat comes while the first step still runs: it is taken when that step ends.
	EXPECT_EQ(takeCalls(), Calls{walkCall(DIRECTION_NORTH)});
	m_player->stopWalk();
	EXPECT_EQ(takeCalls(), Calls{walkCall(DIRECTION_NORTH)});
	EXPECT_EQ(g_chat.getInputText(), "hello");

	setKeyHeld(SDLK_UP, false);
	dispatchPress(SDLK_UP, SDL_RELEASED, 0);
	g_keyRepeat = KeyRepeat();
	EngineTestAccess::setInGame(g_engine, false);
}

namespace
{
// A window of SDL's that is no longer the engine's: the one made before the window now shown.
const std::uint32_t OLD_WINDOW = 7;

// A key event as SDL queues it, in the engine's window unless named otherwise.
struct SdlKey
{
	TickStamp at;
	std::uint32_t type;
	SDL_Keycode key;
	std::uint16_t modifiers;
	std::uint8_t repeat;
	std::uint32_t window;
};

// The main loop's frames through SDL's queue: the key repeat's tick, then the queue drained
// through the dispatch, then the player's step moved on. The events whose time has come go into
// SDL's queue as SDL takes them from the desktop at the frame's start, stamped with that moment.
class HeldKeysAcrossWindows : public KeyboardInput
{
protected:
	void SetUp() override
	{
		KeyboardInput::SetUp();
		g_engine.setupKeyBindings(false);
		EngineTestAccess::setInGame(g_engine, true);
		g_keyRepeat = KeyRepeat();
		g_carriedKeys = CarriedKeys();
		m_fullscreen = g_engine.getFullscreen();
	}
	void TearDown() override
	{
		g_keyRepeat = KeyRepeat();
		g_carriedKeys = CarriedKeys();
		g_engine.setFullscreen(m_fullscreen);
		EngineTestAccess::setInGame(g_engine, false);
		KeyboardInput::TearDown();
	}

	// Runs 16 ms frames from the fixture's tick stamp to `until`, but for one that starts at
	// `longFrame` and lasts `longFrameMs`, pushing the events at their time; counts the switches
	// to and from full screen.
	void runFrames(const std::vector<SdlKey>& events, TickStamp until, TickStamp longFrame = 0, TickStamp longFrameMs = 0)
	{
		auto next = events.begin();
		for(; g_tickStamp <= until; g_tickStamp += g_tickStamp == longFrame ? longFrameMs : 16)
		{
			for(; next != events.end() && next->at <= g_tickStamp; ++next)
			{
				SDL_Event event;
				SDL_zero(event);
				event.type = next->type;
				event.key.timestamp = std::uint32_t(g_tickStamp);
				event.key.state = next->type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
				event.key.repeat = next->repeat;
				event.key.keysym.sym = next->key;
				event.key.keysym.scancode = SDL_GetScancodeFromKey(next->key);
				event.key.keysym.mod = next->modifiers;
				event.key.windowID = next->window;
				ASSERT_EQ(SDL_PeepEvents(&event, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1) << SDL_GetError();
			}
			const bool fullscreen = g_engine.getFullscreen();
			tickKeyRepeat();
			drainEvents();
			m_switches += g_engine.getFullscreen() != fullscreen ? 1 : 0;
			m_player->advanceStep();
		}
	}

	bool m_fullscreen = false;
	std::int32_t m_switches = 0;
};
}

// A walk key held while the window is made anew, then let go: SDL releases it in the old window's
// name at once and sends nothing when the key really goes up. The walking stops there.
TEST_F(HeldKeysAcrossWindows, AKeyLetGoInTheOldWindowsNameStopsRepeating)
{
	g_tickStamp = 1000;
	runFrames({{1000, SDL_KEYDOWN, SDLK_UP, 0, 0, 0}}, 2000);
	EXPECT_FALSE(takeCalls().empty()) << "a held walk key walks";
	runFrames({{2000, SDL_KEYUP, SDLK_UP, 0, 0, OLD_WINDOW}}, 4000);
	EXPECT_FALSE(g_keyRepeat.m_held);
	EXPECT_EQ(takeCalls(), Calls{});
}

// Ctrl+F as SDL delivers it around the new window it causes (the sequences of a real X server):
// the old window's releases of the held keys, a fresh press of Ctrl when the new window takes the
// keyboard, and, for a key still held, a fresh press when the desktop's repeat comes, then SDL's
// repeats. One switch per press, whether the keys stay held or are let go and pressed again, and
// whether a frame takes the desktop's repeat delay: a real press and its first repeat read
// together after it are still that far apart by their stamps, while a fresh press and the repeats
// of a held key read together carry one stamp.
TEST_F(HeldKeysAcrossWindows, CtrlFSwitchesOncePerPressAcrossTheWindowItMakes)
{
	std::vector<SdlKey> pressed = {{1000, SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL, 0, 0},
		{1000, SDL_KEYDOWN, SDLK_f, KMOD_LCTRL, 0, 0}, {1100, SDL_KEYUP, SDLK_f, KMOD_LCTRL, 0, OLD_WINDOW},
		{1100, SDL_KEYUP, SDLK_LCTRL, 0, 0, OLD_WINDOW}, {1160, SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL, 0, 0}};
	auto then = [&pressed](std::vector<SdlKey> more) {
		std::vector<SdlKey> events = pressed;
		events.insert(events.end(), more.begin(), more.end());
		return events;
	};
	std::vector<SdlKey> heldOn = then({{1670, SDL_KEYDOWN, SDLK_f, KMOD_LCTRL, 0, 0}});
	for(TickStamp at = 1710; at < 2500; at += 40)
		heldOn.push_back({at, SDL_KEYDOWN, SDLK_f, KMOD_LCTRL, 1, 0});
	heldOn.push_back({2500, SDL_KEYUP, SDLK_f, KMOD_LCTRL, 0, 0});
	heldOn.push_back({2500, SDL_KEYUP, SDLK_LCTRL, 0, 0, 0});
	const std::vector<SdlKey> pressedAgain = {{1400, SDL_KEYDOWN, SDLK_f, KMOD_LCTRL, 0, 0},
		{1500, SDL_KEYUP, SDLK_f, KMOD_LCTRL, 0, 0}, {1500, SDL_KEYUP, SDLK_LCTRL, 0, 0, 0}};
	std::vector<SdlKey> pressedAgainAndHeld = {{1400, SDL_KEYDOWN, SDLK_f, KMOD_LCTRL, 0, 0}};
	for(TickStamp at = 2060; at < 2500; at += 40)
		pressedAgainAndHeld.push_back({at, SDL_KEYDOWN, SDLK_f, KMOD_LCTRL, 1, 0});
	const struct
	{
		const char* what;
		std::vector<SdlKey> events;
		std::int32_t switches;
		TickStamp longFrame;
	} cases[] = {
		{"held past the desktop's repeat delay", heldOn, 1, 0},
		{"held past the desktop's repeat delay, read after a long frame", heldOn, 1, 1608},
		{"let go while the window is made, pressed again", then(pressedAgain), 2, 0},
		{"let go while the window is made, pressed again and held", then(pressedAgainAndHeld), 2, 0},
		{"pressed again and held, its first repeat read after a long frame", then(pressedAgainAndHeld), 2, 1400},
		{"let go while the window is made, not pressed again", pressed, 1, 0},
	};
	// The desktop's repeat delay in these events.
	const TickStamp repeatDelayMs = 660;
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		g_tickStamp = 1000;
		m_switches = 0;
		runFrames(c.events, 3000, c.longFrame, repeatDelayMs);
		EXPECT_EQ(m_switches, c.switches);
		g_keyRepeat = KeyRepeat();
		g_carriedKeys = CarriedKeys();
	}
}


// The arrow held, then a frame that takes a minute (a loaded machine, a stopped process), the arrow
// let go half-way through it: the release is read in that frame, ahead of the repeat that fell due,
// and the player takes no step after it.
TEST_F(HeldKeysAcrossWindows, AReleaseReadInALongFrameEndsTheRepeatBeforeItActs)
{
	g_tickStamp = 1000;
	runFrames({{1000, SDL_KEYDOWN, SDLK_RIGHT, 0, 0, 0}}, 2000);
	// The step under way ends, and a repeat that waited for it is taken.
	m_player->stopWalk();
	EXPECT_FALSE(takeCalls().empty()) << "a held walk key walks";
	g_tickStamp += 60000;
	runFrames({{g_tickStamp - 30000, SDL_KEYUP, SDLK_RIGHT, 0, 0, 0}}, g_tickStamp + 500);
	EXPECT_FALSE(g_keyRepeat.m_held);
	EXPECT_EQ(takeCalls(), Calls{});
}
