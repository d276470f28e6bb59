#include "GuiFixture.h"

#include "gui/GUI_MultiTextBox.h"
#include "gui/GUI_TextBox.h"

#include <functional>
#include <memory>

// Every way text gets into a box keeps the same bytes: Latin-1's letters and signs, so that a
// typed or a server's name keeps its letters (a box that keeps UTF-8 the letters Latin-1 lacks too);
// a tab is a blank between words; other control bytes are dropped. Only line breaks differ: the
// multi-line box makes a line break of any kind one line feed, the single-line box one blank.
namespace
{
const std::uint16_t CTRL = 0xC0;
// "Björn", a control byte, a tab, DEL, a Windows line break, a letter, an old Macintosh line break,
// a letter and a letter Latin-1 lacks (U+0142): as SDL delivers them (UTF-8), and as the client's
// Latin-1, which lacks the last.
const char UTF8[] = "Bj\xc3\xb6rn\x01\t\x7f\r\nX\rY\xc5\x82";
const char LATIN1[] = "Bj\xf6rn\x01\t\x7f\r\nX\rY";
const char ONE_LINE[] = "Bj\xf6rn \x7f X Y";
const char LINES[] = "Bj\xf6rn \x7f\nX\nY";
// A single-line box that keeps UTF-8 keeps every letter.
const char ONE_LINE_UTF8[] = "Bj\xc3\xb6rn \x7f X Y\xc5\x82";

std::unique_ptr<GUI_EditableText> utf8Box()
{
	auto box = std::make_unique<GUI_TextBox>(Rect(0, 0, 300, 20), "", 0, 255, 255, 255);
	box->setTextForm(TextForm::UTF8);
	return box;
}
}

using TextPaths = GuiTest;

TEST_F(TextPaths, EveryWayIntoABoxKeepsLatin1LettersAndWordsApartAndDropsControlBytes)
{
	auto typed = [](GUI_EditableText& box) { box.onTextInput(UTF8); };
	auto pasted = [](GUI_EditableText& box) {
		ASSERT_EQ(SDL_SetClipboardText(UTF8), 0) << SDL_GetError();
		box.onKeyDown(keyEvent(SDLK_v, CTRL));
	};
	const struct
	{
		const char* m_what;
		std::function<std::unique_ptr<GUI_EditableText>()> m_make;
		std::function<void(GUI_EditableText& box)> m_put;
		std::string m_kept;
	} cases[] = {
		{"single-line box, typed", [] { return std::make_unique<GUI_TextBox>(Rect(0, 0, 300, 20), "", 0, 255, 255, 255); },
			typed, ONE_LINE},
		{"single-line box, pasted", [] { return std::make_unique<GUI_TextBox>(Rect(0, 0, 300, 20), "", 0, 255, 255, 255); },
			pasted, ONE_LINE},
		{"single-line box, set by the program",
			[] { return std::make_unique<GUI_TextBox>(Rect(0, 0, 300, 20), "", 0, 255, 255, 255); },
			[](GUI_EditableText& box) { static_cast<GUI_TextBox&>(box).setText(LATIN1, true); }, ONE_LINE},
		{"multi-line box, typed",
			[] { return std::make_unique<GUI_MultiTextBox>(Rect(0, 0, 118, 78), true, "", 0, 255, 255, 255); }, typed,
			LINES},
		{"multi-line box, pasted",
			[] { return std::make_unique<GUI_MultiTextBox>(Rect(0, 0, 118, 78), true, "", 0, 255, 255, 255); }, pasted,
			LINES},
		{"multi-line box, set by the program",
			[] { return std::make_unique<GUI_MultiTextBox>(Rect(0, 0, 118, 78), true, "", 0, 255, 255, 255); },
			[](GUI_EditableText& box) { static_cast<GUI_MultiTextBox&>(box).setText(LATIN1); }, LINES},
		{"single-line UTF-8 box, typed", utf8Box, typed, ONE_LINE_UTF8},
		{"single-line UTF-8 box, pasted", utf8Box, pasted, ONE_LINE_UTF8},
		{"single-line UTF-8 box, set by the program", utf8Box,
			[](GUI_EditableText& box) { static_cast<GUI_TextBox&>(box).setText(UTF8, true); }, ONE_LINE_UTF8},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		std::unique_ptr<GUI_EditableText> box = c.m_make();
		box->activate();
		c.m_put(*box);
		EXPECT_EQ(box->getText(), c.m_kept);
	}
}
