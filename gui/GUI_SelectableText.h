#pragma once

#include "foundation/Utf8.h"
#include "gui/GUI_Element.h"

#include <cstdint>
#include <string>
#include <string_view>

// What the text widgets share: a text with a caret and a selection anchored where it began, moved
// by the caret keys with or without Shift, Ctrl+A and dragging the pointer. Each widget keeps its
// own view of the caret (scrolling, blinking) in moveCaret; the selection is kept ordered and
// within the text.
class GUI_SelectableText : public GUI_Element
{
public:
	const std::string& getText() const { return m_text; }

	bool hasSelection() const { return m_selectionStart != m_selectionEnd; }
	void clearSelection();
	void setSelection(std::uint32_t a, std::uint32_t b);
	void selectAll();
	std::uint32_t getSelectionStart() const { return m_selectionStart; }
	std::uint32_t getSelectionEnd() const { return m_selectionEnd; }
	std::uint32_t getCaret() const { return m_caret; }

	virtual void moveCaret(std::int32_t n) = 0;
	// A selection being dragged stops where it is.
	void cancelPress() override { m_dragging = false; }

protected:
	explicit GUI_SelectableText(const std::string& text) : m_text(text) {}

	// Positions and lengths count characters: a byte each in Latin-1, a whole character in UTF-8.
	std::uint32_t length() const { return charactersIn(m_text); }
	std::uint32_t charactersIn(std::string_view text) const;
	// The bytes of the text's first `count` characters (all of it where it has fewer).
	std::size_t bytesOf(std::string_view text, std::uint32_t count) const;
	// The byte at which the character at the position starts.
	std::size_t byteAt(std::uint32_t position) const { return bytesOf(m_text, position); }
	// A widget without lines never gets here: Up and Down pass by it.
	virtual void moveCaretLines(std::int32_t) {}
	// After the text became shorter, the caret, the anchor and the selection lie within it.
	void clampSelectionIntoText();
	// Home, End, Left, Right and Ctrl+A, and Up and Down where the widget has lines; false for
	// any other key.
	bool handleCaretKey(std::int32_t key, bool shift, bool ctrl, bool hasLines);
	// The selected text without its colour escapes, as it goes to the clipboard.
	std::string selectedText() const;
	void startDrag(std::uint32_t position);
	void dragTo(std::uint32_t position);

	std::string m_text;
	TextForm m_form = TextForm::LATIN1;
	std::uint32_t m_caret = 0;
	std::uint32_t m_anchor = 0;
	std::uint32_t m_selectionStart = 0;
	std::uint32_t m_selectionEnd = 0;
	bool m_dragging = false;
	// The selection changed since the widget last laid out its highlight.
	bool m_highlightDirty = false;

private:
	void extendSelection(bool shift, bool byLines, std::int32_t n);
};
