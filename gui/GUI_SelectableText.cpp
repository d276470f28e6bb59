/*
 * Moves a caret and an anchored selection through a text whose positions count characters rather
 * than bytes. Keys arrive through handleCaretKey, pointer drags through startDrag and dragTo, and
 * setSelection puts their ranges in order and within the text. Keys move the caret by a relative
 * step through the widget's moveCaret or moveCaretLines, while drags set it directly.
 */
#include "gui/GUI_SelectableText.h"

#include "foundation/TextHelpers.h"

#include <SDL.h>
#include <algorithm>

void GUI_SelectableText::clearSelection()
{
	if(!hasSelection())
		return;
	m_selectionStart = 0;
	m_selectionEnd = 0;
	m_highlightDirty = true;
}

void GUI_SelectableText::setSelection(std::uint32_t a, std::uint32_t b)
{
	if(a == m_selectionStart && b == m_selectionEnd)
		return;
	// Either order of ends is accepted: 9 and 4 in a text of 6 characters become 4 to 6.
	m_selectionStart = std::min(std::min(a, b), length());
	m_selectionEnd = std::min(std::max(a, b), length());
	m_highlightDirty = true;
}

void GUI_SelectableText::selectAll()
{
	setSelection(0, length());
}

void GUI_SelectableText::clampSelectionIntoText()
{
	m_caret = std::min(m_caret, length());
	m_anchor = std::min(m_anchor, length());
	m_selectionStart = std::min(m_selectionStart, length());
	m_selectionEnd = std::min(m_selectionEnd, length());
	// A selection that lay wholly in the removed tail collapses: 8 to 10 in a text cut to 5
	// becomes 5 to 5, and is reset to 0.
	if(!hasSelection())
	{
		m_selectionStart = 0;
		m_selectionEnd = 0;
	}
}

void GUI_SelectableText::extendSelection(bool shift, bool byLines, std::int32_t n)
{
	if(shift)
	{
		// The anchor is taken before the caret moves, and only when a selection begins; later
		// Shift steps keep it.
		if(!hasSelection())
			m_anchor = m_caret;
	}
	else
		clearSelection();
	if(byLines)
		moveCaretLines(n);
	else
		moveCaret(n);
	if(shift)
		setSelection(m_anchor, m_caret);
}

bool GUI_SelectableText::handleCaretKey(std::int32_t key, bool shift, bool ctrl, bool hasLines)
{
	switch(key)
	{
		case SDLK_HOME:
		case SDLK_END:
		{
			std::uint32_t target = key == SDLK_HOME ? 0 : length();
			if(m_caret == target)
				return true;
			if(shift)
				setSelection(m_caret, target);
			else
				clearSelection();
			// The unsigned difference wraps for a move back and the cast makes it negative: Home
			// from 5 gives -5.
			moveCaret(std::int32_t(target - m_caret));
			return true;
		}
		case SDLK_RIGHT:
		case SDLK_LEFT:
			extendSelection(shift, false, key == SDLK_RIGHT ? 1 : -1);
			return true;
		case SDLK_DOWN:
		case SDLK_UP:
		{
			if(!hasLines)
				return false;
			bool down = key == SDLK_DOWN;
			if(m_caret != (down ? length() : 0))
				extendSelection(shift, true, down ? 1 : -1);
			return true;
		}
		case SDLK_a:
			if(ctrl)
			{
				m_anchor = 0;
				setSelection(0, length());
				moveCaret(std::int32_t(length() - m_caret));
			}
			return true;
		default:
			return false;
	}
}

std::uint32_t GUI_SelectableText::charactersIn(std::string_view text) const
{
	return std::uint32_t(m_form == TextForm::UTF8 ? utf8Length(text) : text.size());
}

std::size_t GUI_SelectableText::bytesOf(std::string_view text, std::uint32_t count) const
{
	return m_form == TextForm::UTF8 ? utf8Offset(text, count) : std::min<std::size_t>(count, text.size());
}

std::string GUI_SelectableText::selectedText() const
{
	const std::size_t start = byteAt(m_selectionStart);
	// The range is cut by byte offsets of the raw text, so the colour codes can only be stripped
	// afterwards.
	return stripColorCodes(m_text.substr(start, byteAt(m_selectionEnd) - start));
}

void GUI_SelectableText::startDrag(std::uint32_t position)
{
	m_dragging = true;
	m_caret = position;
	m_anchor = position;
	setSelection(position, position);
}

void GUI_SelectableText::dragTo(std::uint32_t position)
{
	m_caret = position;
	setSelection(m_anchor, m_caret);
}
