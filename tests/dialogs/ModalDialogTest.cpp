/*
 * Checks the dialogs a server defines by id, title, message, buttons and choices: how large they
 * become, where their buttons stand and which answer goes back. A test opens one with
 * openModalDialog, acts by key, click or a direct call of onModalDialog, and compares takeSent
 * with the bytes built by answer. Button events are 10000 plus the button's id, and event 1000
 * comes from the list of choices. A new dialog replaces the old one together with its choices, and
 * it waits behind another current dialog unless it has priority.
 */
#include "InGameDialogFixture.h"
#include "support/GameWire.h"

#include "engine/Engine.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/ModalDialog.h"

namespace
{
const std::uint32_t DIALOG_ID = 42;

using Sent = std::vector<std::string>;
using Entries = std::vector<ModalDialogEntry>;

const Entries OK_CANCEL = {{"Ok", 1}, {"Cancel", 2}};
const Entries TWO_CHOICES = {{"North", 5}, {"South", 9}};

// The ids run from 1 to count and are one byte wide, so count must not exceed 255.
std::vector<ModalDialogEntry> numberedButtons(size_t count)
{
	std::vector<ModalDialogEntry> buttons;
	for(size_t i = 0; i < count; ++i)
		buttons.push_back({"B", std::uint8_t(i + 1)});
	return buttons;
}

// Builds the expected answer: 0xF9, the dialog id in four bytes with the lowest first, then button
// and choice. For dialog 42, button 2 and choice 5 this is "sent f9 2a 00 00 00 02 05".
std::string answer(std::uint32_t dialogId, int button, int choice)
{
	const GameWire::Bytes body = {0xF9, std::uint8_t(dialogId), std::uint8_t(dialogId >> 8), std::uint8_t(dialogId >> 16),
		std::uint8_t(dialogId >> 24), std::uint8_t(button), std::uint8_t(choice)};
	return GameWire::describe(body);
}
}

using ModalDialog = InGameDialog;

TEST_F(ModalDialog, SizeFollowsTheMessageTitleButtonsAndChoices)
{
	struct Case
	{
		const char* m_name;
		std::string m_title;
		std::string m_message;
		Entries m_buttons;
		Entries m_choices;
		std::int32_t m_width;
		std::int32_t m_height;
		std::int32_t m_lines;
		std::int32_t m_listHeight; // 0: no list
	};
	const Entries oneChoice = {{"Only", 3}};
	Entries manyChoices;
	for(int i = 0; i < 25; ++i)
		manyChoices.push_back({"Choice", std::uint8_t(i)});
	// The width is the content plus 32, with the content held between 300 and 600: a title of 70
	// characters gives 350 + 32 = 382, and one of 200 is capped at 632. The height is 94 plus 14
	// for each line, plus the list if there is one: 94 + 14 + 48 = 156 for one choice. At 600
	// pixels a line holds 120 characters, so 150 need two lines. 27 lines give 472, and a 28th
	// would make 486, more than the window's 480.
	const Case cases[] = {
		{"short", "Question", "Go on?", OK_CANCEL, {}, 332, 108, 1, 0},
		{"three lines", "Question", "a\nb\nc", OK_CANCEL, {}, 332, 136, 3, 0},
		{"wide title", std::string(70, 't'), "Go on?", OK_CANCEL, {}, 382, 108, 1, 0},
		{"title over the cap", std::string(200, 't'), "Go on?", OK_CANCEL, {}, 632, 108, 1, 0},
		{"twelve buttons", "Q", "Go on?", numberedButtons(12), {}, 632, 108, 1, 0},
		{"wrapped at 600", "Q", std::string(150, 'w'), OK_CANCEL, {}, 632, 122, 2, 0},
		{"one choice", "Q", "Go on?", OK_CANCEL, oneChoice, 332, 156, 1, 48},
		{"25 choices", "Q", "Go on?", OK_CANCEL, manyChoices, 332, 254, 1, 146},
		// 65535 bytes: only the lines that fit the 480-pixel window are shown.
		{"huge message", "Q", std::string(65535, 'x'), OK_CANCEL, {}, 632, 94 + 27 * 14, 27, 0},
	};
	for(const Case& test : cases)
	{
		openModalDialog(DIALOG_ID, false, test.m_title, test.m_message, 1, 2, test.m_buttons, test.m_choices);
		const GUI_Window* window = g_engine.getCurrentDialog();
		ASSERT_NE(window, nullptr) << test.m_name;
		EXPECT_EQ(window->getDialogType(), MODAL_DIALOG_TYPE);
		EXPECT_EQ(window->getRect().w, test.m_width) << test.m_name;
		EXPECT_EQ(window->getRect().h, test.m_height) << test.m_name;
		EXPECT_EQ(std::int32_t(labelTexts(window).size()), test.m_lines) << test.m_name;
		for(const std::string& line : labelTexts(window))
			EXPECT_EQ(line.find('\n'), std::string::npos) << test.m_name;
		const Rect list = childRect(window, 1000);
		// childRect reports a width of -1 for a child that does not exist, so this proves that no
		// list was made.
		if(test.m_listHeight == 0)
			EXPECT_EQ(list.w, -1) << test.m_name;
		else
		{
			EXPECT_EQ(list.y, 34 + 14 * test.m_lines) << test.m_name;
			EXPECT_EQ(list.h, test.m_listHeight) << test.m_name;
		}
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
}

TEST_F(ModalDialog, ButtonsStandFromTheRightWithTheirKeyRoles)
{
	openModalDialog(DIALOG_ID, false, "Q", "Go on?", 1, 2, OK_CANCEL, {});
	const GUI_Window* window = g_engine.getCurrentDialog();
	// The first button ends 16 pixels from the right edge, 332 - 16 - 43 = 273, and each further
	// one stands 53 to the left, so the second is at 220.
	EXPECT_TRUE(childRect(window, 2000) == Rect(273, 78, 43, 20));
	EXPECT_TRUE(childRect(window, 2001) == Rect(220, 78, 43, 20));

	// The twelfth button of a capped window starts left of its edge.
	openModalDialog(DIALOG_ID, false, "Q", "Go on?", 12, 99, numberedButtons(12), {});
	// 632 - 16 - 43 = 573 for the first button, and 573 - 11 * 53 = -10 for the twelfth.
	EXPECT_EQ(childRect(g_engine.getCurrentDialog(), 2000).x, -10);

	// One button for both keys takes the Escape role; Enter then presses nothing.
	openModalDialog(DIALOG_ID, false, "Q", "Go on?", 2, 2, OK_CANCEL, {});
	window = g_engine.getCurrentDialog();
	EXPECT_TRUE(childRect(window, 2001) == Rect(220, 78, 43, 20));
	// Enter and Escape both name button 2, "Cancel", which exists only as element 2001.
	EXPECT_EQ(window->findChild(2000), nullptr);
	pressKey(SDLK_RETURN);
	EXPECT_TRUE(takeSent().empty());
	EXPECT_EQ(g_engine.getCurrentDialog(), window);
}

TEST_F(ModalDialog, AnswersCarryTheButtonAndTheSelectedChoice)
{
	struct Case
	{
		const char* m_name;
		Entries m_choices;
		SDL_Keycode m_key;     // 0: the answer comes from the handler call below
		std::uint32_t m_event;
		std::int32_t m_value;
		std::int32_t m_selectRow; // -1: keep the first choice
		std::string m_sent;   // empty: nothing sent
		bool m_closes;
	};
	// A negative value is the complement of the row that was double-clicked, so ~1 is row 1
	// ("South", 9) and is answered with the enter button's id. A value of 1 is a plain press and
	// does nothing. ~7 lies beyond the two choices: the dialog closes without an answer. Without
	// choices a double click is ignored and the dialog stays open.
	const Case cases[] = {
		{"Enter, first choice", TWO_CHOICES, SDLK_RETURN, 0, 0, -1, answer(DIALOG_ID, 1, 5), true},
		{"Escape, first choice", TWO_CHOICES, SDLK_ESCAPE, 0, 0, -1, answer(DIALOG_ID, 2, 5), true},
		{"button with the second choice", TWO_CHOICES, 0, 10002, 0, 1, answer(DIALOG_ID, 2, 9), true},
		{"double click on the second choice", TWO_CHOICES, 0, 1000, ~1, -1, answer(DIALOG_ID, 1, 9), true},
		{"plain press on a choice", TWO_CHOICES, 0, 1000, 1, -1, "", false},
		{"double click outside the choices", TWO_CHOICES, 0, 1000, ~7, -1, "", true},
		{"button without choices", {}, SDLK_ESCAPE, 0, 0, -1, answer(DIALOG_ID, 2, 0), true},
		{"double click without choices", {}, 0, 1000, ~0, -1, "", false},
		{"an event that is no button", TWO_CHOICES, 0, 999, 0, -1, "", false},
	};
	for(const Case& test : cases)
	{
		openModalDialog(DIALOG_ID, false, "Q", "Go on?", 1, 2, OK_CANCEL, test.m_choices);
		GUI_Window* window = g_engine.getCurrentDialog();
		// The selection has to be set before the event, because a button's answer takes the choice
		// selected at that moment.
		if(test.m_selectRow >= 0)
			dynamic_cast<GUI_ListBox*>(window->findChild(1000))->setSelection(test.m_selectRow);
		if(test.m_key)
			pressKey(test.m_key);
		else
			onModalDialog(test.m_event, test.m_value);
		EXPECT_EQ(takeSent(), test.m_sent.empty() ? Sent{} : Sent{test.m_sent}) << test.m_name;
		EXPECT_EQ(g_engine.findDialog(MODAL_DIALOG_TYPE) == nullptr, test.m_closes) << test.m_name;
		// Cases that must not close the dialog leave it open, so it is removed here before the
		// next one.
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
}

// The server may send no buttons at all. Without choices either, Escape is the only way out: it
// answers with the escape button's id, as a button would, and closes the dialog.
TEST_F(ModalDialog, ADialogWithoutButtonsAndChoicesClosesOnEscape)
{
	openModalDialog(DIALOG_ID, false, "Q", "Wait.", 1, 2, {}, {});
	GUI_Window* window = g_engine.getCurrentDialog();
	ASSERT_NE(window, nullptr);
	pressKey(SDLK_RETURN);
	const Rect& rect = window->getRect();
	// The click in the middle goes through the engine, as a real one would, and must not close the
	// dialog or send anything.
	g_engine.onLButtonDown(rect.x + rect.w / 2, rect.y + rect.h / 2);
	g_engine.onLButtonUp(rect.x + rect.w / 2, rect.y + rect.h / 2);
	pressKey(SDLK_SPACE);
	EXPECT_TRUE(takeSent().empty());
	EXPECT_EQ(g_engine.getCurrentDialog(), window);
	pressKey(SDLK_ESCAPE);
	// With no choices to select from, the last byte is 0.
	EXPECT_EQ(takeSent(), Sent{answer(DIALOG_ID, 2, 0)});
	EXPECT_EQ(g_engine.findDialog(MODAL_DIALOG_TYPE), nullptr);
}

// With choices but still no buttons, the keys answer too: Escape with the escape button's id, as a
// button would, and Enter as a double click on the selected choice does, with the enter button's id.
TEST_F(ModalDialog, ADialogWithChoicesButNoButtonsAnswersEscapeAndEnter)
{
	struct Case
	{
		SDL_Keycode m_key;
		std::int32_t m_row;
		std::string m_sent;
	};
	// The Enter key of the number pad counts like the main one. Its case selects row 1, so the
	// answer carries 9 and not the first choice's 5.
	const Case cases[] = {
		{SDLK_ESCAPE, 0, answer(DIALOG_ID, 2, 5)},
		{SDLK_RETURN, 0, answer(DIALOG_ID, 1, 5)},
		{SDLK_KP_ENTER, 1, answer(DIALOG_ID, 1, 9)},
	};
	for(const Case& test : cases)
	{
		openModalDialog(DIALOG_ID, false, "Q", "Which way?", 1, 2, {}, TWO_CHOICES);
		GUI_Window* window = g_engine.getCurrentDialog();
		ASSERT_NE(window, nullptr);
		dynamic_cast<GUI_ListBox*>(window->findChild(1000))->setSelection(test.m_row);
		pressKey(test.m_key);
		EXPECT_EQ(takeSent(), Sent{test.m_sent}) << test.m_key;
		EXPECT_EQ(g_engine.findDialog(MODAL_DIALOG_TYPE), nullptr) << test.m_key;
		g_engine.deleteClosedWindows();
	}
}

TEST_F(ModalDialog, ANewerDialogReplacesTheOldOneAndItsChoices)
{
	openModalDialog(1, false, "Old", "Go on?", 1, 2, OK_CANCEL, TWO_CHOICES);
	// The new dialog has no choices and names 7 as its enter button, an id that none of its
	// buttons has.
	openModalDialog(2, false, "New", "Go on?", 7, 2, OK_CANCEL, {});
	g_engine.deleteClosedWindows();
	ASSERT_EQ(g_engine.getCurrentDialog()->getTitle(), "New");
	EXPECT_EQ(g_engine.findDialog(MODAL_DIALOG_TYPE), g_engine.getCurrentDialog());
	// A double click the old list reported late answers nothing for the new dialog.
	onModalDialog(1000, ~0);
	// Had the choices of the old dialog been kept, row 0 would be valid and an answer would be
	// sent.
	EXPECT_TRUE(takeSent().empty());
	onModalDialog(10001, 0);
	// The answer carries the new dialog's id 2 and choice 0, with nothing left of the old id 1 or
	// its choice 5.
	EXPECT_EQ(takeSent(), Sent{answer(2, 1, 0)});
}

TEST_F(ModalDialog, OnlyAPriorityDialogCoversTheCurrentOne)
{
	for(const bool priority : {false, true})
	{
		auto* other = new GUI_Window(Rect(0, 0, 100, 100), "Other", 12, DialogOwner::Program);
		g_engine.showDialog(other, false);
		openModalDialog(DIALOG_ID, priority, "Q", "Go on?", 1, 2, OK_CANCEL, {});
		// Without priority the dialog is created but waits behind the other window, which stays
		// current.
		EXPECT_EQ(currentDialogType() == MODAL_DIALOG_TYPE, priority) << priority;
		// Events for a modal dialog that is not current are ignored.
		if(!priority)
		{
			// 10001 would send the answer of "Ok" if the modal dialog were current.
			onModalDialog(10001, 0);
			EXPECT_TRUE(takeSent().empty());
		}
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
}
