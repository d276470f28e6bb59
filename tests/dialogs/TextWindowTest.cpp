/*
 * Checks the text window and the edit list that shares its dialog type, from opening to the bytes
 * sent to the server. A test opens a window with a text and mostly a made item, finds it again as
 * the engine's current dialog, feeds it keys or text, and calls the window's handler with a button
 * id to confirm. What was sent is then taken from the fixture and compared with the expected
 * message. Closed windows are freed separately by deleteClosedWindows.
 */
#include "InGameDialogFixture.h"
#include "support/GameWire.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "gui/GUI_MultiTextBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/TextWindow.h"
#include "world/ItemUI.h"
#include "world/ThingType.h"

namespace
{
using Sent = std::vector<std::string>;

// The values double as indexes into makeItem's types, so a new kind also needs a larger array
// there.
enum class Kind
{
	NoItem,
	Plain,
	Writable,
	WriteOnce,
	Both,
};

// Writable types allow 20 characters; the server offers 500.
ItemUI* makeItem(Kind kind)
{
	// Static, so the types outlive the call that hands out their address. Entry 0 stays unused,
	// because NoItem returns first.
	static ThingType types[5];
	if(kind == Kind::NoItem)
		return nullptr;
	ThingType& type = types[int(kind)];
	type.m_maxTextLength = 20;
	type.m_flags = kind == Kind::Writable ? ThingFlag::Writable
		: kind == Kind::WriteOnce       ? ThingFlag::WritableOnce
		: kind == Kind::Both            ? ThingFlag::Writable | ThingFlag::WritableOnce
										: 0;
	return new ItemUI(&type);
}

// Searches the current dialog, which must exist. The result is null when child 1003 is of another
// class.
GUI_MultiTextBox* textBox()
{
	return dynamic_cast<GUI_MultiTextBox*>(g_engine.getCurrentDialog()->findChild(1003));
}
}

using TextWindow = InGameDialog;

// The expected headers all hold three line feeds: the fewer lines the words need, the more line
// feeds stand in front, which keeps the words at the bottom of four lines. Writer, date and the
// editing hint together fill all four, so none lead; a plain empty text has three in front.
TEST_F(TextWindow, HeaderAndTitleFollowTheTextWriterDateAndItem)
{
	struct Case
	{
		Kind m_kind;
		std::string m_text;
		std::string m_writer;
		std::string m_date;
		std::string m_title;
		std::string m_header;
	};
	// Writer and date are left out when the text is empty, as the first case shows. A write-once
	// item is editable while empty and read-only once it holds "Hi", and that rule wins when the
	// writable flag is set as well.
	const Case cases[] = {
		{Kind::Writable, "", "Ann", "today", "Edit Text", "\n\nIt is currently empty.\nYou can enter new text."},
		{Kind::Plain, "", "Ann", "", "Show Text", "\n\n\nIt is empty."},
		{Kind::NoItem, "", "", "", "Show Text", "\n\n\nIt is empty."},
		{Kind::WriteOnce, "", "", "", "Edit Text", "\n\nIt is currently empty.\nYou can enter new text."},
		{Kind::WriteOnce, "Hi", "", "", "Show Text", "\n\n\nYou read the following:"},
		{Kind::Both, "Hi", "Ann", "", "Show Text", "\n\nYou read the following, written by \nAnn"},
		{Kind::Plain, "Hi", "", "1 May", "Show Text", "\n\nYou read the following, written on \n1 May."},
		{Kind::Plain, "Hi", "Ann", "1 May", "Show Text", "\nYou read the following, written by \nAnn\non 1 May."},
		{Kind::Writable, "Hi", "Ann", "1 May",  "Edit Text",
			"You read the following, written by \nAnn\non 1 May.\nYou can enter new text."},
		{Kind::Writable, "Hi", "", "", "Edit Text", "\n\nYou read the following:\nYou can enter new text."},
	};
	for(const Case& test : cases)
	{
		openTextWindow(5, makeItem(test.m_kind), 500, test.m_text, test.m_writer, test.m_date);
		const GUI_Window* window = g_engine.getCurrentDialog();
		ASSERT_NE(window, nullptr);
		EXPECT_EQ(window->getDialogType(), TEXT_DIALOG_TYPE);
		EXPECT_EQ(window->getTitle(), test.m_title) << test.m_header;
		EXPECT_EQ(labelTexts(window), std::vector<std::string>{test.m_header});
		EXPECT_EQ(textBox()->getText(), test.m_text);
		g_engine.deleteClosedWindows();
	}
}

TEST_F(TextWindow, AWriterAndDateBeyondTheFormatBufferAreCut)
{
	const std::string writer(5000, 'w');
	openTextWindow(5, makeItem(Kind::Plain), 500, "Hi", writer, "1 May");
	const std::string header = labelTexts(g_engine.getCurrentDialog()).at(0);
	EXPECT_LT(header.size(), 4097u);
	// A search backwards from position 0 can match only at the start, so this tests a prefix. The
	// single leading line feed belongs to the form with both writer and date, although the writer
	// alone overfills the buffer.
	EXPECT_EQ(header.rfind("\nYou read the following, written by \nwww", 0), 0u);
}

TEST_F(TextWindow, AWritableTextIsTypedAtTheEndAndOnlyOkSendsIt)
{
	// Latin-1 letters pass unchanged.
	openTextWindow(77, makeItem(Kind::Writable), 500, "Gr\xfc\xdf", "", "");
	GUI_Window* window = g_engine.getCurrentDialog();
	EXPECT_EQ(window->getFocus(), textBox());
	window->onTextInput("e");
	pressKey(SDLK_RETURN); // a new line, nothing sent
	// The literal is split because a hex escape takes in every hex digit that follows, and the
	// letter e is one.
	EXPECT_EQ(textBox()->getText(), "Gr\xfc\xdf" "e\n");
	EXPECT_TRUE(takeSent().empty());
	// The type's limit holds, not the server's.
	window->onTextInput("0123456789abcdefghij");
	// Six characters are there already, so 14 of the 20 typed ones fit.
	EXPECT_EQ(textBox()->getText().size(), 20u);
	const std::string typed = textBox()->getText();
	onTextWindow(1001, 0);
	// After 0x89 comes the window id 77 in four bytes, lowest first, then the text.
	EXPECT_EQ(takeSent(), Sent{GameWire::withText({0x89, 77, 0, 0, 0}, typed)});
	EXPECT_EQ(g_engine.findDialog(TEXT_DIALOG_TYPE), nullptr);

	openTextWindow(78, makeItem(Kind::Writable), 500, "x", "", "");
	pressKey(SDLK_ESCAPE);
	EXPECT_TRUE(takeSent().empty());
	EXPECT_EQ(g_engine.findDialog(TEXT_DIALOG_TYPE), nullptr);
}

TEST_F(TextWindow, EnterAndEscapeCloseAReadOnlyTextWithoutSending)
{
	// Enter closes a text that can only be read, while in an editable one it adds a line.
	for(const SDL_Keycode key : {SDLK_RETURN, SDLK_ESCAPE})
	{
		openTextWindow(5, makeItem(Kind::NoItem), 500, "Hi", "", "");
		GUI_Window* window = g_engine.getCurrentDialog();
		window->onTextInput("more");
		EXPECT_EQ(textBox()->getText(), "Hi");
		pressKey(key);
		EXPECT_EQ(g_engine.findDialog(TEXT_DIALOG_TYPE), nullptr);
		// A late Ok of the closed window sends nothing.
		onTextWindow(1001, 0);
		EXPECT_TRUE(takeSent().empty());
	}
}

TEST_F(TextWindow, TheEditListSendsItsTypeAndIdAndReplacesATextWindow)
{
	openTextWindow(5, makeItem(Kind::Writable), 500, "", "", "");
	openEditList(3, 9, "Ann\nBob");
	g_engine.deleteClosedWindows();
	GUI_Window* window = g_engine.getCurrentDialog();
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->getTitle(), "Edit List");
	// The list is found under the text window's dialog type, so a search by type cannot tell the
	// two apart.
	EXPECT_EQ(g_engine.findDialog(TEXT_DIALOG_TYPE), window);
	// The box is not focused; Enter goes nowhere and Escape cancels.
	EXPECT_NE(window->getFocus(), textBox());
	// Ok has the id 1002 here, against 1001 in the text window.
	onTextWindow(1002, 0);
	EXPECT_EQ(takeSent(), Sent{GameWire::withText({0x8A, 3, 9, 0, 0, 0}, "Ann\nBob")});
	EXPECT_EQ(g_engine.findDialog(TEXT_DIALOG_TYPE), nullptr);
}

// A house list names players: a name typed on the keyboard reaches the server with its letters, as
// SDL delivers them (UTF-8, one event per key) and the client sends them (Latin-1).
TEST_F(TextWindow, ANameTypedIntoTheEditListReachesTheServerAsTyped)
{
	openEditList(3, 9, "J\xf6rg Test");
	GUI_Window* window = g_engine.getCurrentDialog();
	// The list opens with the focus elsewhere, so the box must get it before keys can reach it.
	window->setFocus(textBox());
	// Moves the caret behind the loaded text, so that the typed name is appended.
	pressKey(SDLK_END);
	for(const char* key : {"B", "j", "\xc3\xb6", "r", "n"})
	{
		SDL_Event event;
		SDL_zero(event);
		event.type = SDL_TEXTINPUT;
		SDL_strlcpy(event.text.text, key, sizeof(event.text.text));
		ASSERT_EQ(SDL_PushEvent(&event), 1);
	}
	// Pushed events only wait in SDL's queue. They must be handled before Ok, or the letters would
	// be missing from the message.
	drainEvents();
	onTextWindow(1002, 0);
	// The typed UTF-8 bytes c3 b6 arrive as the single Latin-1 byte f6, the same form the loaded
	// name uses.
	EXPECT_EQ(takeSent(), Sent{GameWire::withText({0x8A, 3, 9, 0, 0, 0}, "J\xf6rg TestBj\xf6rn")});
}
