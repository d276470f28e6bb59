/*
 * Tests the dialogs a player meets before the game, and the character list also when opened from
 * inside it. Most tests set up global engine state, open a dialog, feed it keys, clicks or button
 * events, and run drainEvents so that deferred work takes effect before the checks. The results
 * are read from the current dialog, g_connection and the stored account data. Logging in has a
 * further step, because the data files load in the background and waitForGameData must pass before
 * the outcome is known. The clock is g_tickStamp, which tests set by hand wherever timing decides
 * the result.
 */
#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "engine/KeyRepeat.h"
#include "foundation/ShownPath.h"
#include "game/Game.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "net/Connection.h"
#include "net/ProtocolGame.h"
#include "support/EngineTestAccess.h"
#include "support/GameWire.h"
#include "support/GameDataWait.h"
#include "support/KeyEvents.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "ui/dialogs/CharacterList.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/InfoWindow.h"
#include "ui/dialogs/LoginDialog.h"
#include "ui/dialogs/MainMenu.h"
#include "ui/dialogs/MessageWindow.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
// A key event as the main loop hands it on: a press (SDL_PRESSED), one of the key repeat's own
// presses (SYNTHETIC_KEY_STATE) or a release; then the events it set off.
void sendKey(SDL_Keycode key, std::uint8_t state)
{
	// Both kinds of press become SDL_KEYDOWN; the state and the repeat flag tell a synthetic
	// repeat from a real press. Zeroing the event first keeps the remaining fields, such as the
	// modifiers, from holding leftovers.
	SDL_Event event;
	SDL_zero(event);
	event.type = state == SDL_RELEASED ? SDL_KEYUP : SDL_KEYDOWN;
	event.key.state = state;
	event.key.repeat = state == SYNTHETIC_KEY_STATE ? 1 : 0;
	event.key.keysym.sym = key;
	event.key.windowID = g_engine.getWindowId();
	dispatchEvent(event);
	drainEvents();
}

// A press and a release in the middle of a row of the list.
void clickRow(GUI_ListBox* list, std::int32_t row)
{
	// Rows are 12 pixels high and start 2 below the top, and 6 more reaches the middle: row 1 is
	// clicked 20 pixels down.
	const Rect& rect = list->getRect();
	list->onLButtonDown(rect.x + 10, rect.y + 2 + row * 12 + 6);
	list->onLButtonUp(rect.x + 10, rect.y + 2 + row * 12 + 6);
	drainEvents();
}

// Sends one char at a time as its own terminated string, so the text must be ASCII; a multi-byte
// UTF-8 character would arrive in pieces.
void type(GUI_Window* window, const std::string& text)
{
	for(char character : text)
	{
		const char typed[2] = {character, 0};
		window->onTextInput(typed);
	}
}

// The world address is the local machine, so a connection opened for this character never leaves
// it.
CharacterDetail character(const std::string& name, const std::string& world)
{
	CharacterDetail detail;
	detail.m_name = name;
	detail.m_worldName = world;
	detail.m_worldAddress = "127.0.0.1";
	detail.m_worldPort = 7172;
	return detail;
}

// Joins the labels that are direct children of the window with line breaks; labels nested deeper
// are not found.
std::string windowText(const GUI_Window* window)
{
	std::string text;
	for(GUI_Element* child : window->getChildren())
	{
		if(auto* label = dynamic_cast<GUI_Label*>(child))
			text += (text.empty() ? "" : "\n") + label->getText();
	}
	return text;
}

std::string statusLine(const GUI_Window* window)
{
	// The status line is the third label.
	int labels = 0;
	for(GUI_Element* child : window->getChildren())
	{
		// The count goes up only when the cast succeeds, so other children between the labels do
		// not matter. With fewer than three labels the result is empty.
		if(auto* label = dynamic_cast<GUI_Label*>(child); label && ++labels == 3)
			return label->getText();
	}
	return std::string();
}
}

// Each test gets a clean login state on the local machine and its own temporary folder. The
// members are destroyed after TearDown, so the program folder points away from the temporary one
// before that is removed.
class StartDialogs : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
		m_savedVersion = g_clientVersion;
		g_engine.setCharacterList({});
		g_engine.setSelectedCharacterIndex(0);
		g_engine.setLoginHost("127.0.0.1");
		g_engine.setLoginPort("7171");
	}

	void TearDown() override
	{
		// The in-game flag goes first, since closing dialogs has different effects in the game.
		// deleteClosedWindows comes after closeDialogs so that it also takes the windows closed
		// there.
		EngineTestAccess::setInGame(g_engine, false);
		g_engine.closeConnection();
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		g_engine.setMainMenuWindow(nullptr);
		g_clientVersion = m_savedVersion;
		// The features depend on the version, so they are set up again after the old version is
		// back.
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
		g_programFolder = m_savedProgramFolder;
		g_spriteCatalog.unload();
		g_thingTypes.unload();
		SDL_Quit();
	}

	// Version and features must change together, or the dialogs would be tested with the features
	// of another version.
	static void useVersion(std::uint32_t version)
	{
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
	}

	// The version with its demo set in the program folder, nothing typed before.
	void useDemoSet(std::uint32_t version)
	{
		useVersion(version);
		std::string error;
		// ASSERT_TRUE leaves only this helper when it fails, so callers wrap the call in
		// ASSERT_NO_FATAL_FAILURE to end the test as well.
		ASSERT_TRUE(writeDemoAssets(m_folder.path(), version, error)) << error;
		g_programFolder = m_folder.path();
		g_engine.setAccountName("");
		g_engine.setPassword("");
	}

	// Types the account and the password into a new login dialog and presses Enter.
	static void logIn(const std::string& account, const std::string& password)
	{
		openLoginDialog();
		GUI_Window* dialog = g_engine.getCurrentDialog();
		type(dialog, account);
		dialog->onKeyDown(keyDown(SDLK_TAB));
		type(dialog, password);
		// Finding the password in box 3001 shows that Tab moved the focus; otherwise the text
		// would have gone on into the account box.
		EXPECT_EQ(dynamic_cast<GUI_TextBox*>(dialog->findChild(3001))->getText(), password);
		dialog->onKeyDown(keyDown(SDLK_RETURN));
		drainEvents();
	}

	// GoogleTest runs TearDown even after a fatal failure in SetUp. If SDL_Init fails before the
	// version is saved, this default is what gets restored.
	std::uint32_t m_savedVersion = 772;
	std::string m_savedProgramFolder = g_programFolder;
	TempFolder m_folder;
};

TEST_F(StartDialogs, TheMainMenuKeepsToTheLowerLeftCorner)
{
	g_engine.onWindowResized(800, 600);
	openMainMenu();
	GUI_Window* menu = g_engine.getMainMenuWindow();
	ASSERT_NE(menu, nullptr);
	for(const auto& [width, height] : {std::pair<int, int>{800, 600}, std::pair<int, int>{1280, 1024}})
	{
		// The menu must follow each resize while open: its top is at 369 for a height of 600 and
		// at 793 for 1024.
		g_engine.onWindowResized(width, height);
		EXPECT_EQ(menu->getRect().x, 60);
		EXPECT_EQ(menu->getRect().y, height - 171 - 60);
		EXPECT_EQ(menu->getRect().w, 117);
	}
	// "Enter Game" opens the login dialog once, however often it is pressed.
	onMainMenu(1000, 1);
	onMainMenu(1000, 1);
	ASSERT_NE(g_engine.getCurrentDialog(), nullptr);
	EXPECT_EQ(g_engine.getCurrentDialog()->getDialogType(), LOGIN_DIALOG_TYPE);
	g_engine.closeDialog(g_engine.getCurrentDialog());
	// Closing one dialog must leave none; a second one opened by the repeated press would be found
	// here.
	EXPECT_EQ(g_engine.findDialog(LOGIN_DIALOG_TYPE), nullptr);
}

TEST_F(StartDialogs, TheAccountBoxFollowsTheClientVersion)
{
	struct Case
	{
		std::uint32_t m_version;
		std::string m_label;
		std::string m_typed;
		std::string m_kept;
	};
	const std::string longMail = std::string(90, 'm');
	// At 772 letters are dropped and ten digits kept, so 12ab34567890123 becomes 1234567890. At
	// 860 the box cuts 35 characters to 30, and at 1250 it cuts 90 to 80.
	const Case cases[] = {
		{772, "Account Number:", "12ab34567890123", "1234567890"},
		{860, "Account Name:", std::string(35, 'n'), std::string(30, 'n')},
		{1250, "Email:", longMail, std::string(80, 'm')},
	};
	for(const Case& test : cases)
	{
		// Set before the dialog opens, because the label and the limits of the account box come
		// from the version.
		useVersion(test.m_version);
		openLoginDialog();
		GUI_Window* dialog = g_engine.getCurrentDialog();
		ASSERT_NE(dialog, nullptr);
		EXPECT_EQ(dynamic_cast<GUI_Label*>(dialog->getChildren()[0])->getText(), test.m_label);
		type(dialog, test.m_typed);
		EXPECT_EQ(dynamic_cast<GUI_TextBox*>(dialog->findChild(3000))->getText(), test.m_kept) << test.m_version;
		g_engine.closeDialog(dialog);
	}
}

TEST_F(StartDialogs, TabMovesToThePasswordAndEnterLogsIn)
{
	ASSERT_NO_FATAL_FAILURE(useDemoSet(860));
	logIn("player", "secret");
	// The data files are read off the frame, the player told so meanwhile; the login goes on once
	// they are loaded.
	EXPECT_FALSE(g_spriteCatalog.isLoaded());
	EXPECT_TRUE(isMessageShown("Connecting", "The game data is being loaded. Please wait."));
	EXPECT_EQ(g_connection, nullptr);
	// Nothing may connect until this returns; the checks after it see the login that resumed once
	// loading was done.
	ASSERT_TRUE(waitForGameData());
	EXPECT_TRUE(g_spriteCatalog.isLoaded());
	EXPECT_TRUE(g_thingTypes.isLoaded());
	EXPECT_EQ(g_engine.getAccountName(), "player");
	EXPECT_EQ(g_engine.getPassword(), "secret");
	ASSERT_NE(g_engine.getCurrentDialog(), nullptr);
	EXPECT_EQ(g_engine.getCurrentDialog()->getTitle(), "Connecting");
	ASSERT_NE(g_connection, nullptr);
	EXPECT_EQ(g_connection->getHost(), "127.0.0.1");

	// Escape cancels without logging in.
	g_engine.closeConnection();
	g_engine.closeDialogs();
	openLoginDialog();
	g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_ESCAPE));
	drainEvents();
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
	EXPECT_EQ(g_connection, nullptr);
}

// The player gives up waiting for the data files (the notice's Ok): they still become the program's,
// but nothing logs in, nothing is stored of what was typed and nothing more is shown. The next Ok
// logs in at once.
TEST_F(StartDialogs, GivingUpWhileTheDataIsLoadedLogsInNowhere)
{
	ASSERT_NO_FATAL_FAILURE(useDemoSet(772));
	logIn("1234", "secret");
	ASSERT_TRUE(isMessageShown("Connecting", "The game data is being loaded. Please wait."));
	// Enter presses the notice's Ok while loading is still under way, which drops the waiting
	// login but not the loading.
	g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_RETURN));
	drainEvents();
	ASSERT_TRUE(waitForGameData());
	EXPECT_TRUE(g_spriteCatalog.isLoaded());
	EXPECT_TRUE(g_thingTypes.isLoaded());
	EXPECT_EQ(g_engine.findDialog(MESSAGE_DIALOG_TYPE), nullptr);
	EXPECT_EQ(g_connection, nullptr);
	EXPECT_EQ(g_engine.getAccountName(), "");
	EXPECT_EQ(g_engine.getPassword(), "");

	logIn("1234", "secret");
	// With the data already in memory the first notice is skipped and the character list one
	// appears without waitForGameData.
	EXPECT_TRUE(isMessageShown("Connecting", "Your character list is being loaded. Please wait."));
	EXPECT_NE(g_connection, nullptr);
	EXPECT_EQ(g_engine.getPassword(), "secret");
	g_engine.closeConnection();
}

TEST_F(StartDialogs, AMissingOrDamagedSpriteFileIsNamedAndNothingConnects)
{
	useVersion(772);
	g_programFolder = m_folder.path();
	const std::string path = m_folder.file("Data.bin");
	std::string error;
	ASSERT_TRUE(writeDemoAssets(m_folder.path(), 772, error)) << error;
	const std::string whole = readWholeFile(path);
	const std::string noise = noiseBytes(whole.size(), 99);
	struct Case
	{
		const char* what;
		const std::string* bytes;
	};
	// The demo file cut in half, or noise of its size: both as unusable as none.
	const std::string half = whole.substr(0, whole.size() / 2);
	const Case cases[] = {{"missing", nullptr}, {"cut in half", &half}, {"random bytes", &noise}};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		g_engine.closeDialogs();
		// Each round starts with nothing loaded and no file on disk. A catalogue still loaded
		// would let the login go on without reading the file, and null bytes leave the file
		// missing.
		g_spriteCatalog.unload();
		std::remove(path.c_str());
		if(c.bytes)
			writeWholeFile(path, *c.bytes);
		logIn("1234", "secret");
		ASSERT_TRUE(waitForGameData());
		ASSERT_NE(g_engine.getCurrentDialog(), nullptr);
		EXPECT_EQ(g_engine.getCurrentDialog()->getTitle(), "Quellmark Client - Error");
		// All three cases give the same message. The path is passed through shownPath because the
		// dialog shows it in that form.
		EXPECT_NE(windowText(g_engine.getCurrentDialog()).find("Cannot open file '" + shownPath(path) + "'."), std::string::npos);
		EXPECT_FALSE(g_spriteCatalog.isLoaded());
		EXPECT_EQ(g_connection, nullptr);
	}
}

TEST_F(StartDialogs, TheAccountStatusLine)
{
	struct Case
	{
		std::uint8_t m_status;
		bool m_premium;
		std::int32_t m_days;
		std::string m_line;
		bool m_payingPremium;
	};
	// A status other than 0 wins over premium: 1 with 30 days left still reads as frozen. With
	// status 0 and premium, -1 days is the gratis line, while 1 and 6 days count as paying and
	// differ in wording. The literal is split before "1 day left" because a hex escape takes every
	// hex digit that follows, so the 1 would become part of \x60.
	const Case cases[] = {
		{1, true, 30, "Frozen Account", false},
		{2, false, 0, "Suspended Account", false},
		{0, true, -1, "Gratis Premium Account", false},
		{0, true, 1, "\x0E\xFF\xD7\x0AGolden Account\x0F (\x0E\xF8\x60\x60" "1 day left\x0F)", true},
		{0, true, 6, "\x0E\xFF\xD7\x0AGolden Account\x0F (6 days left)", true},
		{0, false, 0, "Premium Account", false},
	};
	for(const Case& test : cases)
	{
		g_engine.setAccountStatus(test.m_status);
		g_engine.setPremium(test.m_premium);
		g_engine.setPremiumDays(test.m_days);
		// The list from the round before is still open here, so opening it again must show the new
		// status.
		openCharacterList();
		EXPECT_EQ(statusLine(g_engine.findDialog(CHARACTER_LIST_DIALOG_TYPE)), test.m_line);
		EXPECT_EQ(g_game.isPremiumAccount(), test.m_payingPremium) << test.m_line;
	}
	// TearDown does not reset these, so they are put back here for the tests that follow.
	g_engine.setAccountStatus(0);
	g_engine.setPremium(false);
}

TEST_F(StartDialogs, TheCharacterListConnectsToTheChosenWorld)
{
	// An empty list: "Ok" connects nowhere and reads nothing out of range; both buttons drop the
	// login connection.
	for(const std::uint32_t button : {1000u, 1001u})
	{
		// Gives each button a login connection to drop; without one the null check below would
		// prove nothing.
		g_engine.connect(false);
		ASSERT_NE(g_connection, nullptr);
		openCharacterList();
		onCharacterList(button, 0);
		EXPECT_EQ(g_connection, nullptr) << button;
	}

	g_engine.setCharacterList({character("Knight", "Quellwelt"), character("Druid", "Nordwelt")});
	g_engine.setCharacterListOutfits(false);
	openCharacterList();
	GUI_Window* list = g_engine.getCurrentDialog();
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->getRect().h, 294);
	auto* rows = dynamic_cast<GUI_ListBox*>(list->findChild(3000));
	ASSERT_NE(rows, nullptr);
	EXPECT_EQ(rows->getItems(), (std::vector<std::string>{"Knight (Quellwelt)", "Druid (Nordwelt)"}));

	// A first click on a new row only selects it; a second one at once is a double click.
	g_tickStamp = 10000;
	clickRow(rows, 1);
	EXPECT_EQ(g_engine.getSelectedCharacterIndex(), 1);
	EXPECT_EQ(g_connection, nullptr);
	g_tickStamp += 200;
	clickRow(rows, 1);
	ASSERT_NE(g_connection, nullptr);
	// A game protocol here tells the connection to the chosen world from one to the login server.
	EXPECT_NE(g_connection->getProtocol()->getProtocolGame(), nullptr);
	ASSERT_NE(g_engine.getCurrentDialog(), nullptr);
	EXPECT_EQ(g_engine.getCurrentDialog()->getTitle(), "Connecting");
	// The list stays open behind the Connecting notice, so the player can return to it if the
	// connection fails.
	EXPECT_NE(g_engine.findDialog(CHARACTER_LIST_DIALOG_TYPE), nullptr);
}

TEST_F(StartDialogs, ArrowKeysOnlyMoveTheSelectionAndEnterTakesTheHighlightedRow)
{
	g_engine.setCharacterList(
		{character("Knight", "Quellwelt"), character("Druid", "Nordwelt"), character("Paladin", "Ostwelt")});
	struct Case
	{
		const char* m_name;
		bool m_inGame;
		// The key, how many repeats 33 ms apart follow its press, and the pause before the press.
		std::vector<std::tuple<SDL_Keycode, int, std::uint32_t>> m_presses;
		std::int32_t m_highlighted;
	};
	// From row 0, a held Down makes 21 steps and stops at row 2. Two Ups at the top leave row 0,
	// so the later Down reaches 1. Four Downs go 1, 2, 2, 2 and one Up gives 1, so steps past the
	// end are not stored up.
	const Case cases[] = {
		{"Down held past the last row", false, {{SDLK_DOWN, 20, 0}}, 2},
		{"Down held past the last row, in the game", true, {{SDLK_DOWN, 20, 0}}, 2},
		{"Up twice at the top, Down 3 s later", false, {{SDLK_UP, 0, 0}, {SDLK_UP, 0, 100}, {SDLK_DOWN, 0, 3000}}, 1},
		{"Down at the bottom twice, Up", false,
			{{SDLK_DOWN, 0, 0}, {SDLK_DOWN, 0, 100}, {SDLK_DOWN, 0, 100}, {SDLK_DOWN, 0, 100}, {SDLK_UP, 0, 100}}, 1},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_name);
		EngineTestAccess::setInGame(g_engine, test.m_inGame);
		// The list opens with this character highlighted, which makes row 0 the start of every
		// case.
		g_engine.setSelectedCharacterIndex(0);
		g_tickStamp = 100000;
		openCharacterList();
		GUI_Window* dialog = g_engine.getCurrentDialog();
		ASSERT_NE(dialog, nullptr);
		for(const auto& [key, repeats, pause] : test.m_presses)
		{
			g_tickStamp += pause;
			sendKey(key, SDL_PRESSED);
			for(int repeat = 0; repeat < repeats; ++repeat)
			{
				g_tickStamp += 33;
				sendKey(key, SYNTHETIC_KEY_STATE);
			}
			g_tickStamp += 33;
			sendKey(key, SDL_RELEASED);
		}
		// Key presses that select rows in quick succession must not count as a double click, which
		// would connect.
		EXPECT_EQ(g_connection, nullptr);
		// Must be fatal: the next check reads through dialog, which may no longer exist if the
		// list has closed.
		ASSERT_EQ(g_engine.getCurrentDialog(), dialog) << "the list must stay open";
		EXPECT_EQ(dynamic_cast<GUI_ListBox*>(dialog->findChild(3000))->getSelection(), test.m_highlighted);
		EXPECT_EQ(g_engine.getSelectedCharacterIndex(), test.m_highlighted);
		EngineTestAccess::setInGame(g_engine, false);
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}

	// Enter connects to the highlighted character.
	g_engine.setSelectedCharacterIndex(0);
	openCharacterList();
	sendKey(SDLK_DOWN, SDL_PRESSED);
	sendKey(SDLK_DOWN, SDL_RELEASED);
	sendKey(SDLK_RETURN, SDL_PRESSED);
	sendKey(SDLK_RETURN, SDL_RELEASED);
	EXPECT_NE(g_connection, nullptr);
	EXPECT_EQ(g_engine.getSelectedCharacterIndex(), 1);
	// The key repeat state is global and TearDown leaves it alone, so keys from this test could
	// otherwise reach the next one.
	g_keyRepeat = KeyRepeat();
}

TEST_F(StartDialogs, OkInTheGameLogsOutAndEntersTheNewCharacterWithinFiveSeconds)
{
	g_engine.setCharacterList({character("Knight", "Quellwelt"), character("Druid", "Nordwelt")});
	// One wait on each side of the limit: reopening the list at 51000 enters the game, at 56000 it
	// does not.
	for(const std::uint32_t wait : {1000u, 6000u})
	{
		EngineTestAccess::setInGame(g_engine, true);
		g_tickStamp = 50000;
		openCharacterList();
		// Event 1001 is Ok and 1000 is Cancel; the second argument is the row, here the Druid.
		onCharacterList(1001, 1);
		EXPECT_EQ(g_connection, nullptr) << "in the game, Ok only logs out";
		// The server closes the game connection; the game protocol leaves the game and reopens the list.
		EngineTestAccess::setInGame(g_engine, false);
		g_engine.closeDialogs();
		g_tickStamp += wait;
		// Opening the list is what picks up the choice made before the logout, so no button is
		// pressed this time.
		openCharacterList();
		drainEvents();
		EXPECT_EQ(g_connection != nullptr, wait < 5000) << wait;
		g_engine.closeConnection();
		g_engine.closeDialogs();
	}
}

// In the game, Ok asks first whether the chosen character can be played from this client: one whose
// name the game login cannot write is told so before anything is sent, and the player stays in the
// game with the list behind the notice.
TEST_F(StartDialogs, OkInTheGameOnACharacterThatCannotBePlayedStaysInTheGame)
{
	// The name is plain ASCII here, so the flag that marks it as unwritable is set by hand.
	CharacterDetail unplayable = character("?ucja", "Quellwelt");
	unplayable.m_nameBeyondLatin1 = true;
	g_engine.setCharacterList({character("Knight", "Quellwelt"), unplayable});
	GameWire wire;
	ASSERT_TRUE(wire.isOpen());
	const GameWire::Bytes logout = {0x14};
	const struct
	{
		const char* what;
		std::int32_t row;
		bool loggedOut;
	} cases[] = {
		{"a character that can be played", 0, true},
		{"one whose name this client cannot write", 1, false},
	};
	for(const auto& test : cases)
	{
		SCOPED_TRACE(test.what);
		EngineTestAccess::setInGame(g_engine, true);
		g_tickStamp = 50000;
		g_engine.setSelectedCharacterIndex(test.row);
		openCharacterList();
		onCharacterList(1001, 0);
		const std::vector<GameWire::Bytes> sent = wire.takeSent();
		// Looks for a message that is exactly the logout byte; other messages sent meanwhile do
		// not affect the result.
		EXPECT_EQ(std::find(sent.begin(), sent.end(), logout) != sent.end(), test.loggedOut);
		// Holds in both cases, because Ok only asks for the logout and the game is left when the
		// server closes the connection.
		EXPECT_TRUE(g_engine.isInGame());
		const GUI_Window* shown = g_engine.getCurrentDialog();
		if(test.loggedOut)
			EXPECT_EQ(shown, nullptr);
		else
		{
			ASSERT_NE(shown, nullptr);
			EXPECT_EQ(shown->getTitle(), "Character List");
			EXPECT_NE(windowText(shown).find("cannot be played from this client"), std::string::npos);
			// The notice uses the title Character List as well, so the list behind it is looked up
			// by its type.
			EXPECT_NE(g_engine.findDialog(CHARACTER_LIST_DIALOG_TYPE), nullptr);
			EXPECT_EQ(g_engine.getSelectedCharacterIndex(), test.row);
		}
		// The first case leaves a pending entry into the game. The clock is set back to 50000 each
		// round, so the next openCharacterList would still be in time to act on it.
		clearCharacterListReconnect();
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
}

// The password and the session key stay while the character list can enter the game with them,
// after a logout too, and are wiped once only a new login could follow.
TEST_F(StartDialogs, TheAccountSecretsGoOnceNothingCanLogInWithThem)
{
	// An m_listEvent of 0 presses nothing on the list. m_emptyList has a default, so only the last
	// case needs to give it.
	struct Case
	{
		const char* m_name;
		bool m_inGame;
		bool m_listOpen;
		bool m_message;
		std::uint32_t m_listEvent;
		bool m_forgotten;
		bool m_emptyList = false;
	};
	// Both values survive while the player is in the game or a list with characters stays open.
	// They go when the list is cancelled outside the game, when Ok finds it empty, or when a
	// message closes with no list behind it.
	const Case cases[] = {
		{"logged out, the list back", false, true, false, 0, false},
		{"Cancel on the list", false, true, false, 1000, true},
		{"Cancel on the list in the game", true, true, false, 1000, false},
		{"a failed game connection's message over the list", false, true, true, 0, false},
		{"a failed login's message", false, false, true, 0, true},
		{"a message in the game", true, false, true, 0, false},
		{"Ok on an empty list", false, true, false, 1001, true, true},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_name);
		g_engine.setCharacterList(test.m_emptyList ? std::vector<CharacterDetail>() :
													 std::vector<CharacterDetail>{character("Knight", "Quellwelt")});
		g_engine.setPassword("secret");
		g_engine.setSessionKey("session-key");
		EngineTestAccess::setInGame(g_engine, test.m_inGame);
		// As a failed connection leaves them: its message first, the list waiting behind it.
		if(test.m_message)
			showMessage("Connection Failed", "Cannot connect to a game server.\n\nError: Connection refused.", DialogOwner::Program);
		if(test.m_listOpen)
			openCharacterList();
		// Dismisses the message after the list has opened, so the decision to wipe sees whether a
		// list is there.
		if(test.m_message)
			onMessage(1000, 0);
		if(test.m_listEvent)
			onCharacterList(test.m_listEvent, 0);
		EXPECT_EQ(g_engine.getPassword(), test.m_forgotten ? "" : "secret");
		EXPECT_EQ(g_engine.getSessionKey(), test.m_forgotten ? "" : "session-key");
		EngineTestAccess::setInGame(g_engine, false);
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
}

TEST_F(StartDialogs, InfoWindowAndLeaveGameWarningOpenOnce)
{
	openInfoWindow();
	// The second call must not stack another window: a single Escape has to leave no dialog at
	// all.
	openInfoWindow();
	ASSERT_NE(g_engine.getCurrentDialog(), nullptr);
	EXPECT_EQ(g_engine.getCurrentDialog()->getTitle(), "Info");
	g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_ESCAPE));
	drainEvents();
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);

	openLeaveGameWarning();
	// The same check for the warning, where Escape must also close it without leaving a second
	// copy.
	openLeaveGameWarning();
	ASSERT_NE(g_engine.getCurrentDialog(), nullptr);
	EXPECT_EQ(g_engine.getCurrentDialog()->getTitle(), "Warning");
	g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_ESCAPE));
	drainEvents();
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
}
