#include "GuiFixture.h"

#include "gui/GUI_TextBox.h"

#include <algorithm>
#include <new>

namespace
{
typedef std::vector<std::pair<std::uint32_t, std::int32_t>> Reports;

const std::uint16_t SHIFT = 0x3;
const std::uint16_t CTRL = 0xC0;

class TextBoxTest : public GuiTest
{
protected:
	void press(GUI_TextBox& box, SDL_Keycode key, std::uint16_t modifiers = 0) { box.onKeyDown(keyEvent(key, modifiers)); }

	static std::string clipboardUtf8()
	{
		char* text = SDL_GetClipboardText();
		std::string copy = text ? text : "";
		SDL_free(text);
		return copy;
	}
};

struct PasteCase
{
	const char* what;
	const char* before;
	std::int32_t maximum;
	bool digitsOnly;
	const char* clipboard;
	const char* after;
	Reports reported;
};

TEST_F(TextBoxTest, PastingIsCutToTheRoomAndFilteredAfterwards)
{
	const PasteCase cases[] = {
		{"nearly full", "abcdefgh", 10, false, "12345", "abcdefgh12", {{5, 1}}},
		{"full", "abcdefghij", 10, false, "12345", "abcdefghij", {}},
		{"over the maximum", "abcdefghijkl", 10, false, "12345", "abcdefghijkl", {}},
		{"digits only, cut before the filter", "1234567", 10, true, "a1b2c3", "12345671", {{5, 1}}},
		{"line breaks", "", -1, false, "one\r\ntwo", "one two", {{5, 1}}},
		{"Latin-1", "", -1, false, "caf\xc3\xa9", "caf\xe9", {{5, 1}}},
	};
	for(const PasteCase& test : cases)
	{
		SCOPED_TRACE(test.what);
		GUI_TextBox box(Rect(0, 0, 300, 20), test.before, 3000, 255, 255, 255);
		box.setMaxLength(test.maximum);
		box.setDigitsOnly(test.digitsOnly);
		box.setHandler(recordReport, 5);
		box.activate();
		ASSERT_EQ(SDL_SetClipboardText(test.clipboard), 0) << SDL_GetError();
		press(box, SDLK_v, CTRL);
		EXPECT_EQ(box.getText(), test.after);
		EXPECT_EQ(box.getCaret(), box.getText().size());
		drainEvents();
		EXPECT_EQ(reports(), test.reported);
		reports().clear();
	}
}

TEST_F(TextBoxTest, SetTextKeepsTextOrDigitsAndBringsCaretAndSelectionBack)
{
	GUI_TextBox box(Rect(0, 0, 300, 20), "", 0, 255, 255, 255);
	box.setText("caf\xe9\x01!", true);
	EXPECT_EQ(box.getText(), "caf\xe9!");
	// A text with line breaks or tabs (a mark's description from a file or a server) keeps its
	// words apart.
	box.setText("north\ngate\r\nway\rout\tthere", true);
	EXPECT_EQ(box.getText(), "north gate way out there");
	box.setDigitsOnly(true);
	box.setText("12-34", true);
	EXPECT_EQ(box.getText(), "1234");

	box.activate();
	box.setSelection(1, 4);
	box.setText("7", false);
	EXPECT_EQ(box.getCaret(), 1u);
	EXPECT_FALSE(box.hasSelection());
	box.setSelection(0, 1);
	box.setText("", false);
	EXPECT_EQ(box.getCaret(), 0u);
	EXPECT_FALSE(box.hasSelection());
	box.onTextInput("9");
	EXPECT_EQ(box.getText(), "9");
}

TEST_F(TextBoxTest, MaskedTextIsShownAsTheMaskAndNeverCopied)
{
	GUI_TextBox box(Rect(0, 0, 300, 20), "pass", 0, 255, 255, 255);
	box.setMaskChar('*');
	EXPECT_EQ(box.getDisplayText(), "****");
	EXPECT_EQ(box.getText(), "pass");
	SDL_SetClipboardText("kept");
	box.selectAll();
	press(box, SDLK_c, CTRL);
	press(box, SDLK_x, CTRL);
	EXPECT_EQ(clipboardUtf8(), "kept");
	EXPECT_EQ(box.getText(), "pass");
}

TEST_F(TextBoxTest, CopyingConvertsLatin1AndDropsColourEscapes)
{
	GUI_TextBox box(Rect(0, 0, 300, 20), std::string("a\x0e\xff\x00\x00red\x0f", 9) + "b", 0, 255, 255, 255);
	box.activate();
	box.onTextInput("\xc3\xa9");
	press(box, SDLK_a, CTRL);
	press(box, SDLK_c, CTRL);
	EXPECT_EQ(clipboardUtf8(), "aredb\xc3\xa9");

	GUI_TextBox other(Rect(0, 0, 300, 20), "", 0, 255, 255, 255);
	press(other, SDLK_v, CTRL);
	EXPECT_EQ(other.getText(), "aredb\xe9");
}

// A box that keeps UTF-8 (the login's account and password) counts whole characters, however many
// bytes each takes (RFC 3629: U+0142 C5 82, U+00F3 C3 B3, U+017A C5 BA, U+20AC E2 82 AC): its
// maximum, the caret, the selection and the erasing keys. It shows a character the fonts lack as '?',
// Latin-1's as their byte, and a mask once for each character; copying and pasting keep every letter,
// and a byte that starts no character types nothing.
TEST_F(TextBoxTest, ABoxThatKeepsUtf8CountsWholeCharacters)
{
	GUI_TextBox box(Rect(0, 0, 300, 20), "", 3000, 255, 255, 255);
	box.setTextForm(TextForm::UTF8);
	box.setMaxLength(5);
	box.activate();
	box.onTextInput("\xc5\x82\xc3\xb3" "d\xc5\xba");
	box.onTextInput("\xff");
	box.onTextInput("\xe2\x82\xac!");
	EXPECT_EQ(box.getText(), "\xc5\x82\xc3\xb3" "d\xc5\xba\xe2\x82\xac");
	EXPECT_EQ(box.getCaret(), 5u);
	EXPECT_EQ(box.getDisplayText(), "?\xf3" "d??");

	press(box, SDLK_LEFT, SHIFT);
	press(box, SDLK_LEFT, SHIFT);
	press(box, SDLK_c, CTRL);
	EXPECT_EQ(clipboardUtf8(), "\xc5\xba\xe2\x82\xac");
	press(box, SDLK_BACKSPACE);
	EXPECT_EQ(box.getText(), "\xc5\x82\xc3\xb3" "d");
	EXPECT_EQ(box.getCaret(), 3u);
	ASSERT_EQ(SDL_SetClipboardText("\xc5\xba\xe2\x82\xac\xc5\x82"), 0) << SDL_GetError();
	press(box, SDLK_v, CTRL);
	EXPECT_EQ(box.getText(), "\xc5\x82\xc3\xb3" "d\xc5\xba\xe2\x82\xac");
	press(box, SDLK_HOME);
	press(box, SDLK_DELETE);
	EXPECT_EQ(box.getText(), "\xc3\xb3" "d\xc5\xba\xe2\x82\xac");
	box.setMaskChar('*');
	EXPECT_EQ(box.getDisplayText(), "****");
}

// A masked box holds a password: what the player typed leaves no copy in the box's memory once the
// box goes (the login dialog's goes with its window, after the login took the password). The box is
// built in storage of the test's own, which stays readable after the destructor; the password is
// short enough for the text to keep it within itself.
TEST_F(TextBoxTest, AMaskedBoxWipesWhatWasTypedWhenItGoes)
{
	alignas(GUI_TextBox) unsigned char storage[sizeof(GUI_TextBox)] = {};
	auto* box = new(storage) GUI_TextBox(Rect(0, 0, 86, 16), "", 3001, 180, 180, 180);
	box->setTextForm(TextForm::UTF8);
	box->setMaskChar('*');
	box->activate();
	box->onTextInput("has\xc5\x82o");
	const std::string typed = "has\xc5\x82o";
	const auto holdsTyped = [&storage, &typed] {
		const char* bytes = reinterpret_cast<const char*>(storage);
		return std::search(bytes, bytes + sizeof(storage), typed.begin(), typed.end()) != bytes + sizeof(storage);
	};
	ASSERT_EQ(box->getText(), typed);
	ASSERT_TRUE(holdsTyped());
	box->~GUI_TextBox();
	EXPECT_FALSE(holdsTyped());
}

TEST_F(TextBoxTest, ShiftAndCtrlASelectFromAFixedAnchor)
{
	GUI_TextBox box(Rect(0, 0, 300, 20), "abcdefgh", 0, 255, 255, 255);
	box.moveCaret(2);
	for(std::int32_t i = 0; i < 3; ++i)
		press(box, SDLK_RIGHT, SHIFT);
	EXPECT_EQ(std::make_pair(box.getSelectionStart(), box.getSelectionEnd()), std::make_pair(2u, 5u));
	press(box, SDLK_LEFT, SHIFT);
	EXPECT_EQ(std::make_pair(box.getSelectionStart(), box.getSelectionEnd()), std::make_pair(2u, 4u));
	// Home at 0 keeps the selection; Right without Shift clears it.
	press(box, SDLK_a, CTRL);
	EXPECT_EQ(box.getCaret(), 8u);
	press(box, SDLK_LEFT, SHIFT);
	EXPECT_EQ(std::make_pair(box.getSelectionStart(), box.getSelectionEnd()), std::make_pair(0u, 7u));
	press(box, SDLK_RIGHT);
	EXPECT_FALSE(box.hasSelection());

	// Select all with the caret in the middle, then type: the text is replaced.
	box.moveCaret(-4);
	box.selectAll();
	box.onTextInput("z");
	EXPECT_EQ(box.getText(), "z");
	EXPECT_EQ(box.getCaret(), 1u);
}

TEST_F(TextBoxTest, AtCaret200TypingAndDeletingStopAndBackspaceOnlyMovesLeft)
{
	GUI_TextBox box(Rect(0, 0, 300, 20), "", 0, 255, 255, 255);
	box.onTextInput(std::string(200, 'x').c_str());
	EXPECT_EQ(box.getCaret(), 200u);
	box.onTextInput("y");
	press(box, SDLK_BACKSPACE);
	EXPECT_EQ(box.getText().size(), 200u);
	EXPECT_EQ(box.getCaret(), 199u);
	press(box, SDLK_BACKSPACE);
	EXPECT_EQ(box.getText().size(), 199u);
	EXPECT_EQ(box.getCaret(), 198u);
}

// The chat's input line takes 255 characters; a paste puts the caret past 200. A paste over the
// selection has the selection's room too.
TEST_F(TextBoxTest, ASelectionIsDeletedWhereverTheCaretStands)
{
	struct Case
	{
		const char* what;
		void (*edit)(GUI_TextBox& box);
		std::string after;
	};
	const Case cases[] = {
		{"Delete", [](GUI_TextBox& box) { box.onKeyDown(keyEvent(SDLK_DELETE)); }, ""},
		{"Backspace", [](GUI_TextBox& box) { box.onKeyDown(keyEvent(SDLK_BACKSPACE)); }, ""},
		{"typing", [](GUI_TextBox& box) { box.onTextInput("z"); }, "z"},
		{"Ctrl+X", [](GUI_TextBox& box) { box.onKeyDown(keyEvent(SDLK_x, CTRL)); }, ""},
		{"Ctrl+V",
			[](GUI_TextBox& box) {
				SDL_SetClipboardText(std::string(300, 'y').c_str());
				box.onKeyDown(keyEvent(SDLK_v, CTRL));
			},
			std::string(255, 'y')},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.what);
		GUI_TextBox box(Rect(0, 0, 300, 20), "", 0, 255, 255, 255);
		box.setMaxLength(255);
		SDL_SetClipboardText(std::string(250, 'x').c_str());
		press(box, SDLK_v, CTRL);
		ASSERT_EQ(box.getCaret(), 250u);
		press(box, SDLK_a, CTRL);
		test.edit(box);
		EXPECT_EQ(box.getText(), test.after);
		EXPECT_EQ(box.getCaret(), box.getText().size());
		EXPECT_FALSE(box.hasSelection());
	}
}

TEST_F(TextBoxTest, TheShownPartFollowsTheCaretAndPressesPickTheNearerBoundary)
{
	// Room for text: 54 - 4 = 50 pixels, so at most 9 characters of 5 pixels show.
	GUI_TextBox box(Rect(100, 0, 54, 20), "", 0, 255, 255, 255);
	box.onTextInput("abcdefghijkl");
	EXPECT_EQ(box.getCaret(), 12u);
	EXPECT_EQ(box.getFirstShown(), 3u);
	EXPECT_EQ(box.getVisibleCount(), 9u);
	box.moveCaret(-9);
	EXPECT_EQ(box.getFirstShown(), 3u);
	box.moveCaret(-1);
	EXPECT_EQ(box.getFirstShown(), 0u);

	// Boundaries at 104, 109, 114...: 111 is nearer 109, 112 nearer 114, and the midpoint
	// between 104 and 109 goes left.
	box.onLButtonDown(111, 5);
	EXPECT_EQ(box.getCaret(), 1u);
	box.onLButtonDown(112, 5);
	EXPECT_EQ(box.getCaret(), 2u);
	box.onMouseMove(500, 5, true);
	EXPECT_EQ(std::make_pair(box.getSelectionStart(), box.getSelectionEnd()), std::make_pair(2u, 9u));
	box.onLButtonUp(500, 5);

	// Gaining the focus puts the caret at the end.
	box.activate();
	EXPECT_EQ(box.getCaret(), 12u);
}
}
