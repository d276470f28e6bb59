#pragma once

#include "foundation/TickStamp.h"
#include "foundation/UserEvents.h"
#include "gui/GUI_EditableText.h"

#include <cstdint>
#include <string>

// The single-line text entry: Latin-1 text, scrolled sideways to keep the caret in view, with
// selection by mouse or Shift and the caret keys, and the clipboard. A box may mask its text
// (password), take digits only and limit the length. Every change of the text is reported to the
// handler: 0 after setText, 1 after an insertion, 2 after an erasure.
//
// A box may keep UTF-8 instead (setTextForm), for a text that keeps every letter typed (the login's
// account and password) and for digits typed in any script (setDigitsOnly): it counts positions and
// lengths in characters, shows a masked text's characters with one mask character each and any
// other character the fonts lack as '?'.
//
// Typing and erasing single characters stop while the caret stands at 200 or beyond (a caret
// placed there by pasting); Backspace then only moves it left, while a selection can still be
// deleted. The masked text is a secret (a password, a proxy's credentials): it is never copied, and
// it is wiped when the box goes.
class GUI_TextBox : public GUI_EditableText
{
public:
	// The text is taken as given: neither the filters nor a maximum apply to it.
	GUI_TextBox(const Rect& rect, const std::string& text, std::int32_t elementId, std::uint8_t red,
		std::uint8_t green, std::uint8_t blue);
	~GUI_TextBox() override;

	// Keeps what the box takes of the text (takenText), in its form; cut to the maximum length.
	void setText(const std::string& text, bool resetCaret);
	// Replaces the text as typing it into the emptied box would, so that letters a player can type
	// (bytes 128 to 255) survive being put back; the caret ends after the text.
	void setTypedText(const std::string& text);
	// For an empty box. A box of digits reads what is typed and pasted in UTF-8, for digitsOf to
	// take the digits of every script; the digits it keeps are the same bytes in either form.
	void setDigitsOnly(bool digitsOnly)
	{
		m_digitsOnly = digitsOnly;
		if(digitsOnly)
			m_form = TextForm::UTF8;
	}
	// For an empty box: the form of the text it keeps from then on (setText and insertText take text
	// in that form).
	void setTextForm(TextForm form) { m_form = form; }
	// 0 shows the text; any other character is shown for every character.
	void setMaskChar(std::uint8_t character);
	void setHandler(GuiEventHandler handler, std::uint32_t eventId)
	{
		m_handler = handler;
		m_eventId = eventId;
	}

	std::uint32_t getFirstShown() const { return m_firstShown; }
	const std::string& getDisplayText() const { return m_displayText; }

	// Moves the caret by n when it stays within the text, scrolling the shown part as needed.
	void moveCaret(std::int32_t n) override;
	// The number of characters inserted at the position; the caret does not move.
	std::uint32_t insertText(const std::string& text, std::uint32_t position) override;
	void eraseText(std::uint32_t count, std::uint32_t position) override;
	void deleteSelection() override;
	// How many characters from the first shown fit strictly inside the box.
	std::uint32_t getVisibleCount() const;
	// The leftmost first character that keeps everything up to the caret inside the box.
	std::uint32_t findFirstShown(std::uint32_t caret) const;
	// The shown character boundary nearest to x, ties to the left.
	std::uint32_t columnAt(std::int32_t x) const;

	void activate() override;
	void deactivate() override;
	void onTextInput(const char* text) override;
	void onKeyDown(const SDL_KeyboardEvent& event) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void render() override;

private:
	// Its digits in a digits-only box; otherwise a line break is the blank between two words of its
	// one line. A UTF-8 box takes whole characters only.
	std::string takenText(const std::string& text) const override;
	std::int32_t widthOf(std::uint32_t start, std::uint32_t count) const;
	void rebuildDisplayText();
	void notify(std::int32_t value);
	// Erases whatever the caret's place; eraseText adds the typing limit.
	void removeText(std::uint32_t count, std::uint32_t position);
	// After the text changed under them, the caret, the shown part and the selection lie within it.
	void clampIntoText();
	void copySelection();

	GuiEventHandler m_handler = nullptr;
	std::string m_displayText;
	std::uint32_t m_eventId = 0;
	TickStamp m_blinkStamp;
	std::uint32_t m_caretColumn = 0;
	std::uint32_t m_textInset = 4;
	std::uint32_t m_firstShown = 0;
	std::uint8_t m_red;
	std::uint8_t m_green;
	std::uint8_t m_blue;
	std::uint8_t m_font = 0;
	std::uint8_t m_maskChar = 0;
	bool m_caretVisible = false;
	bool m_digitsOnly = false;
};
