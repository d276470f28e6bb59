/*
 * Checks the plain message window and the message of the day: their size, their place among other
 * dialogs and what "Ok" does to the connection. It has a fixture of its own that starts outside
 * the game and opens no connection, because whether g_connection survives is one of the results.
 * Both windows share expectLayout, which checks the size and the two "Ok" buttons.
 */
#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"
#include "net/Connection.h"
#include "net/ProtocolLogin.h"
#include "support/EngineTestAccess.h"
#include "support/KeyEvents.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/MessageWindow.h"
#include "ui/dialogs/Motd.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
std::vector<std::string> labelTexts(const GUI_Window* window)
{
	std::vector<std::string> texts;
	for(GUI_Element* child : window->getChildren())
	{
		if(auto* label = dynamic_cast<GUI_Label*>(child))
			texts.push_back(label->getText());
	}
	return texts;
}
}

class MessageWindow : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
		// Every character 5 pixels wide.
		for(std::int32_t character = 1; character < 256; ++character)
			g_engine.setGlyph(0, std::uint8_t(character), std::int16_t(character * 8), 0, 4, 14);
		g_engine.setGlyph(0, 0, 1, 0, 8, 14);
	}

	void TearDown() override
	{
		EngineTestAccess::setInGame(g_engine, false);
		g_engine.closeConnection();
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		SDL_Quit();
	}

	// The window's size and its "Ok" buttons' places, relative to the window.
	static void expectLayout(const GUI_Window* window, std::int32_t width, std::int32_t height)
	{
		ASSERT_NE(window, nullptr);
		const Rect& frame = window->getRect();
		EXPECT_EQ(frame.w, width);
		EXPECT_EQ(frame.h, height);
		// Both buttons lie on the same spot, one for each key, so the player sees a single "Ok".
		// In a window of 310 x 105 that is (254, 75).
		for(std::int32_t element : {2000, 2001})
		{
			const GUI_Element* button = window->findChild(element);
			ASSERT_NE(button, nullptr) << element;
			EXPECT_EQ(button->getRect().x - frame.x, width - 56) << element;
			EXPECT_EQ(button->getRect().y - frame.y, height - 30) << element;
		}
	}
};

TEST_F(MessageWindow, SizedToItsTextWithOneLabelPerLine)
{
	struct Case
	{
		std::string m_text;
		std::int32_t m_width;
		std::int32_t m_height;
		std::vector<std::string> m_lines;
	};
	const std::string wide(60, 'w'); // 300 pixels
	// The width is the widest line plus 36 but at least 310: 60 * 5 + 36 = 336, while "Short."
	// stays at 310. The height is 105 for one line and 14 more for each further one, so four lines
	// give 105 + 3 * 14 = 147. Empty lines count, including the one after a final line break.
	const Case cases[] = {
		{"Short.", 310, 105, {"Short."}},
		{"", 310, 105, {""}},
		{"a\n\nb\n", 310, 147, {"a", "", "b", ""}},
		{wide, 336, 105, {wide}},
	};
	for(const Case& test : cases)
	{
		// The windows are not closed between cases, as each new message replaces the one before
		// it.
		showMessage("Title", test.m_text, DialogOwner::Program);
		const GUI_Window* window = g_engine.findDialog(MESSAGE_DIALOG_TYPE);
		expectLayout(window, test.m_width, test.m_height);
		EXPECT_EQ(window->getTitle(), "Title");
		EXPECT_EQ(labelTexts(window), test.m_lines);
	}
}

TEST_F(MessageWindow, ANewMessageReplacesTheOldOneEvenWhileItWaits)
{
	auto* list = new GUI_Window(Rect(0, 0, 200, 100), "Characters", 14, DialogOwner::Program);
	g_engine.showDialog(list, false);
	showMessage("First", "one", DialogOwner::Program);
	showMessage("Second", "two", DialogOwner::Program);
	// Neither message may cover the list; they wait until it is closed.
	EXPECT_EQ(g_engine.getCurrentDialog(), list);
	g_engine.closeDialog(list);
	const GUI_Window* message = g_engine.getCurrentDialog();
	ASSERT_NE(message, nullptr);
	EXPECT_EQ(message->getTitle(), "Second");
	g_engine.closeDialog(g_engine.getCurrentDialog());
	// Had "First" been kept in the queue, it would turn up here once "Second" is closed.
	EXPECT_EQ(g_engine.findDialog(MESSAGE_DIALOG_TYPE), nullptr);
}

TEST_F(MessageWindow, OkOutsideTheGameDropsTheConnectionAndInTheGameLeavesIt)
{
	for(const bool inGame : {false, true})
	{
		EngineTestAccess::setInGame(g_engine, inGame);
		// Each pass starts with an open connection, so a null g_connection afterwards can only
		// come from "Ok".
		g_engine.connect(false);
		showMessage("Connecting", "Your character list is being loaded. Please wait.", DialogOwner::Program);
		// Enter and Escape press the two "Ok" buttons; the press reaches the handler as a deferred call.
		g_engine.getCurrentDialog()->onKeyDown(keyDown(inGame ? SDLK_ESCAPE : SDLK_RETURN));
		drainEvents();
		EXPECT_EQ(g_engine.findDialog(MESSAGE_DIALOG_TYPE), nullptr) << inGame;
		// Outside the game "Ok" gives up the login and the connection is gone; in the game it must
		// stay.
		EXPECT_EQ(g_connection != nullptr, inGame) << inGame;
	}
}

TEST_F(MessageWindow, TheMessageOfTheDayComesOnTopAndOnlyClosesItself)
{
	auto* list = new GUI_Window(Rect(0, 0, 200, 100), "Characters", 14, DialogOwner::Program);
	g_engine.showDialog(list, false);
	g_engine.setMotd("Hi");
	openMotd();
	const GUI_Window* motd = g_engine.getCurrentDialog();
	ASSERT_NE(motd, nullptr);
	EXPECT_EQ(motd->getDialogType(), MOTD_DIALOG_TYPE);
	EXPECT_EQ(motd->getTitle(), "Message of The Day");
	// "Hi" is far narrower than the window, so this is the minimum size, which is 156 wide here
	// and not 310.
	expectLayout(motd, 156, 105);
	// The connection is opened outside the game, where "Ok" on an ordinary message would drop it;
	// closing the message of the day must not.
	g_engine.connect(false);
	onMotd(1000, 0);
	EXPECT_EQ(g_engine.getCurrentDialog(), list);
	EXPECT_NE(g_connection, nullptr);
	// TearDown does not touch the text, so it is cleared here for later tests.
	g_engine.setMotd("");
}
