/*
 * Feeds keys, typed text, clipboard contents and mouse presses straight into a multi-line text box
 * and checks its lines, caret, selection, scroll position and text. A line is a start and a length
 * within the text, and caret positions index the same text, so the expected values can be worked
 * out by hand. Lines are 14 pixels apart, and a box 78 pixels high shows five of them. The second
 * constructor argument decides whether the text can be edited.
 */
#include "GuiFixture.h"

#include "gui/GUI_MultiTextBox.h"

namespace
{
// Both masks hold the bits of the left and the right key, as SDL defines them.
const std::uint16_t SHIFT = 0x3;
const std::uint16_t CTRL = 0xC0;

class MultiTextBoxTest : public GuiTest
{
protected:
	void press(GUI_MultiTextBox& box, SDL_Keycode key, std::uint16_t modifiers = 0)
	{
		box.onKeyDown(keyEvent(key, modifiers));
	}

	// (start, length) of every line.
	static std::vector<std::pair<size_t, size_t>> ranges(GUI_MultiTextBox& box)
	{
		std::vector<std::pair<size_t, size_t>> result;
		for(const MultiLine& line : box.getLines())
			result.emplace_back(line.m_start, line.m_length);
		return result;
	}
};

// The box is 118 pixels wide: lines wrap at 100 pixels, 20 characters.
const Rect BOX(0, 0, 118, 78);

struct LinesCase
{
	const char* text;
	std::vector<std::pair<size_t, size_t>> lines;
};

TEST_F(MultiTextBoxTest, LinesCoverTheTextAndTheLastOneThePositionAfterIt)
{
	// The last line is one longer than its text because the caret may stand behind the last
	// character: "ab" has length 3 for the positions 0 to 2. After a final line feed that position
	// gets a line of its own, and an empty text has no lines.
	const LinesCase cases[] = {
		{"", {}},
		{"ab", {{0, 3}}},
		{"ab\n", {{0, 3}, {3, 1}}},
		{"ab\ncd", {{0, 3}, {3, 3}}},
		// Broken at the blank, which stays at the end of the first line.
		{"aaaaaaaaaa bbbbbbbbbbbb", {{0, 11}, {11, 13}}},
		// A word wider than the box is broken inside.
		{"cccccccccccccccccccccccc", {{0, 20}, {20, 5}}},
	};
	for(const LinesCase& test : cases)
	{
		SCOPED_TRACE(test.text);
		GUI_MultiTextBox box(BOX, true, test.text, 0, 255, 255, 255);
		EXPECT_EQ(ranges(box), test.lines);
	}
}

TEST_F(MultiTextBoxTest, TheCaretIsDrawnOnItsLineAndOnAnEmptyBox)
{
	GUI_MultiTextBox empty(Rect(10, 20, 118, 78), true, "", 0, 255, 255, 255);
	empty.activate();
	empty.render();
	// The caret is the last rectangle filled, 1 x 10 pixels, 4 to the right of the box's corner
	// and 3 below it. One line further down it is at 23 + 14 = 37.
	EXPECT_EQ(surface().callsTo("fillRect").back().arguments, (std::vector<std::int64_t>{14, 23, 1, 10, 255, 255, 255, 255}));
	EXPECT_EQ(empty.positionAt(50, 50), 0u);

	surface().m_calls.clear();
	GUI_MultiTextBox box(Rect(10, 20, 118, 78), true, "ab\n", 0, 255, 255, 255);
	box.activate();
	box.setCaret(3);
	box.render();
	EXPECT_EQ(surface().callsTo("fillRect").back().arguments, (std::vector<std::int64_t>{14, 37, 1, 10, 255, 255, 255, 255}));
}

TEST_F(MultiTextBoxTest, CaretMovesScrollItsLineIntoViewAndKeepTheColumn)
{
	std::string text;
	// With its line feed each line takes 7 positions, so line n starts at 7 * n and "end" at 133.
	for(std::int32_t i = 0; i < 19; ++i)
		text += "line " + std::to_string(i % 10) + "\n";
	text += "end";
	GUI_MultiTextBox box(BOX, false, text, 0, 255, 255, 255);
	ASSERT_EQ(box.getLines().size(), 20u);
	EXPECT_EQ(box.getScrollBar().getMaximum(), 15);
	box.setCaret(std::uint32_t(text.size()));
	box.render();
	EXPECT_EQ(box.getScrollBar().getValue(), 15);
	box.getScrollBar().setValue(10);
	box.setCaret(14);
	box.render();
	EXPECT_EQ(box.getScrollBar().getValue(), 2);

	// Down from column 6 of line 18 onto "end", 4 positions: its last position.
	box.setCaret(18 * 7 + 6);
	press(box, SDLK_DOWN);
	EXPECT_EQ(box.getCaret(), text.size());
	// No line lies above the first, so the key leaves the caret where it is.
	box.setCaret(3);
	press(box, SDLK_UP);
	EXPECT_EQ(box.getCaret(), 3u);
	press(box, SDLK_DOWN, SHIFT);
	EXPECT_EQ(box.getCaret(), 10u);
	EXPECT_EQ(std::make_pair(box.getSelectionStart(), box.getSelectionEnd()), std::make_pair(3u, 10u));
}

TEST_F(MultiTextBoxTest, PastingKeepsLineFeedsAndEnterAddsOneAndTheMaximumHolds)
{
	GUI_MultiTextBox box(BOX, true, "", 0, 255, 255, 255);
	// CR LF and a lone CR each turn into one line feed, and the tab into a blank.
	SDL_SetClipboardText("one\r\ntwo\tthree\rfour");
	press(box, SDLK_v, CTRL);
	EXPECT_EQ(box.getText(), "one\ntwo three\nfour");
	press(box, SDLK_RETURN);
	EXPECT_EQ(box.getText(), "one\ntwo three\nfour\n");

	GUI_MultiTextBox key(BOX, true, "", 0, 255, 255, 255);
	key.setMaxLength(320);
	key.onTextInput(std::string(318, 'k').c_str());
	// Two places are left of 320, so the paste is cut to "ab" and not refused as a whole.
	SDL_SetClipboardText("abcdef");
	press(key, SDLK_v, CTRL);
	EXPECT_EQ(key.getText(), std::string(318, 'k') + "ab");
	key.onTextInput("x");
	EXPECT_EQ(key.getText().size(), 320u);
}

TEST_F(MultiTextBoxTest, AReadOnlyBoxSelectsAndCopiesButNeverEdits)
{
	GUI_MultiTextBox box(BOX, false, "quest text", 0, 255, 255, 255);
	SDL_SetClipboardText("pasted");
	press(box, SDLK_a, CTRL);
	EXPECT_EQ(box.getCaret(), 10u);
	// Emptied so that the text read back below has to come from the cut, which copies without
	// removing.
	SDL_SetClipboardText("");
	press(box, SDLK_x, CTRL);
	char* copied = SDL_GetClipboardText();
	EXPECT_STREQ(copied, "quest text");
	// SDL allocated this string, so it has to be released with SDL_free.
	SDL_free(copied);
	press(box, SDLK_v, CTRL);
	press(box, SDLK_BACKSPACE);
	press(box, SDLK_RETURN);
	box.onTextInput("x");
	EXPECT_EQ(box.getText(), "quest text");
}

TEST_F(MultiTextBoxTest, AShorterTextBringsCaretSelectionAndScrollBackIntoIt)
{
	std::string text;
	for(std::int32_t i = 0; i < 30; ++i)
		text += "row\n";
	GUI_MultiTextBox box(BOX, true, text, 0, 255, 255, 255);
	box.activate();
	press(box, SDLK_END);
	press(box, SDLK_UP, SHIFT);
	box.render();
	EXPECT_EQ(box.getScrollBar().getValue(), 25);
	// Caret, selection and scroll value now all lie beyond a text of five characters and one line.
	box.setText("short");
	// A key between the change and the next render works on the new lines.
	press(box, SDLK_UP);
	EXPECT_EQ(box.getCaret(), 5u);
	EXPECT_FALSE(box.hasSelection());
	EXPECT_EQ(box.getScrollBar().getValue(), 0);
	box.onTextInput("!");
	EXPECT_EQ(box.getText(), "short!");
	// A press on the bar scrolls and leaves the caret.
	box.onLButtonDown(110, 70);
	EXPECT_EQ(box.getCaret(), 6u);
}
}

TEST_F(MultiTextBoxTest, ABoxTooLowForARowGivesTheEndOfTheFirstLineBelowIt)
{
	GUI_MultiTextBox box(Rect(0, 0, 200, 20), true, "ab\ncd", 0, 255, 255, 255);
	box.onMouseWheel(10, 10, true);
	box.onLButtonDown(50, 15);
	box.onLButtonUp(50, 15);
	// The press is right of the text, so the caret goes behind "ab", before the line feed. With
	// the same x, y 0 gives the start of the text instead.
	EXPECT_EQ(box.getCaret(), 2u);
	EXPECT_EQ(box.positionAt(50, 0), 0u);
}
