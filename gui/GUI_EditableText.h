#pragma once

#include "gui/GUI_SelectableText.h"

#include <cstdint>
#include <string>

// A selectable text the user may also change: typing and pasting replace the selection, and the
// erasing keys take the selection or the character beside the caret. Each widget filters what it
// takes in insertText.
class GUI_EditableText : public GUI_SelectableText
{
public:
	// The number of characters inserted; the caret does not move.
	virtual std::uint32_t insertText(const std::string& text, std::uint32_t position) = 0;
	virtual void eraseText(std::uint32_t count, std::uint32_t position) = 0;
	virtual void deleteSelection() = 0;
	// -1: no limit. The current text is not cut.
	void setMaxLength(std::int32_t length) { m_maxLength = length; }

protected:
	explicit GUI_EditableText(const std::string& text) : GUI_SelectableText(text) {}

	// The one rule of what a box takes from typing, pasting and setText: every byte from 32 to 255
	// (Latin-1's letters, or the bytes of a UTF-8 box's characters), so typed and server-sent names
	// keep their letters. A tab becomes a blank and a line break of any kind (a line feed, a carriage
	// return with a line feed, a lone carriage return) the box's line break, so that the words on
	// either side stay apart; other control bytes are dropped.
	static std::string keptText(const std::string& text, char lineBreak);
	// What the box takes of a text in its form, in order, before its maximum. Typing or pasting
	// what it takes nothing of changes nothing: the selection stays.
	virtual std::string takenText(const std::string& text) const = 0;

	// The characters that typing or a paste may still add, cut to this before the box's own filter:
	// none when the text is at or over the maximum (after the maximum was lowered).
	std::uint32_t room() const;

	// Inserts at the caret and moves the caret past what was taken.
	void insertAtCaret(const std::string& text);
	void pasteClipboard();
	// Backspace erases before the caret (and steps back), Delete after it.
	void eraseByKey(bool backward);

	std::int32_t m_maxLength = -1;
};
