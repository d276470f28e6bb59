/*
 * Edits and draws one line of text with a caret, a selection and a sideways scroll. Positions
 * count characters: byteAt turns one into a byte offset of m_text, while m_displayText, the copy
 * that is measured and drawn, is indexed by character directly. A change to m_text is therefore
 * followed by rebuildDisplayText and then an event to the handler. The caret is kept twice, so
 * code that sets m_caret or m_firstShown must keep m_caretColumn equal to their difference.
 */
#include "gui/GUI_TextBox.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/PlatformHelpers.h"
#include "foundation/SecretWipe.h"
#include "foundation/TextHelpers.h"
#include "game/Chat.h"
#include "gui/KeyModifiers.h"
#include "gui/ThinFrame.h"

#include <algorithm>

namespace
{
// Typing and erasing stop at this caret position, whatever the maximum length.
const std::uint32_t TYPING_LIMIT = 200;
const std::uint32_t BLINK_MS = 333;
}

GUI_TextBox::GUI_TextBox(const Rect& rect, const std::string& text, std::int32_t elementId, std::uint8_t red,
	std::uint8_t green, std::uint8_t blue)
	: GUI_EditableText(text), m_displayText(text), m_blinkStamp(g_tickStamp), m_red(red), m_green(green), m_blue(blue)
{
	m_rect = rect;
	m_id = elementId;
}

GUI_TextBox::~GUI_TextBox()
{
	if(m_maskChar != 0)
		wipeSecret(m_text);
}

std::int32_t GUI_TextBox::widthOf(std::uint32_t start, std::uint32_t count) const
{
	return std::int32_t(g_engine.getSubstringWidth(m_font, m_displayText, start, count));
}

void GUI_TextBox::rebuildDisplayText()
{
	// The mask is tested first, so with a mask set the characters themselves do not reach the
	// display copy. Three characters give three mask bytes even when they take more bytes in
	// UTF-8.
	if(m_maskChar != 0)
		m_displayText.assign(length(), char(m_maskChar));
	else if(m_form == TextForm::UTF8)
		m_displayText = latin1FromUtf8(m_text, OutsideLatin1::QUESTION_MARK);
	else
		m_displayText = m_text;
}

void GUI_TextBox::notify(std::int32_t value)
{
	if(m_handler)
		pushGuiEvent(m_handler, m_eventId, value);
}

void GUI_TextBox::setMaskChar(std::uint8_t character)
{
	m_maskChar = character;
	rebuildDisplayText();
}

void GUI_TextBox::setText(const std::string& text, bool resetCaret)
{
	m_text = takenText(text);
	if(length() > std::uint32_t(m_maxLength))
		m_text.resize(byteAt(std::uint32_t(m_maxLength)));
	rebuildDisplayText();
	if(resetCaret)
	{
		m_caret = 0;
		m_caretColumn = 0;
		m_firstShown = 0;
	}
	clampIntoText();
	notify(0);
}

void GUI_TextBox::setTypedText(const std::string& text)
{
	setText(std::string(), true);
	insertAtCaret(text);
}

void GUI_TextBox::clampIntoText()
{
	clampSelectionIntoText();
	// The caret must already be clamped here. If the text shrinks to 3 characters while
	// m_firstShown is 10, the caret at 3 pulls m_firstShown to 3 and the column becomes 0.
	m_firstShown = std::min(m_firstShown, m_caret);
	m_caretColumn = m_caret - m_firstShown;
}

// A box 100 wide leaves 96 after the inset. With 10-pixel characters nine take 90 and fit, ten
// take 100 and do not, so the result is 9.
std::uint32_t GUI_TextBox::getVisibleCount() const
{
	std::int32_t room = m_rect.w - std::int32_t(m_textInset);
	std::uint32_t count = m_firstShown < length() ? length() - m_firstShown : 0;
	for(std::uint32_t i = 1; i <= count; ++i)
		if(widthOf(m_firstShown, i) >= room)
			return i - 1;
	return count;
}

// Widths shrink as the start moves towards the caret, so the walk goes back from the caret until
// the next character would no longer fit.
std::uint32_t GUI_TextBox::findFirstShown(std::uint32_t caret) const
{
	std::int32_t room = m_rect.w - std::int32_t(m_textInset);
	caret = std::min(caret, length());
	if(widthOf(caret, 0) >= room)
		return 0;
	std::uint32_t first = caret;
	// With room 96, 10-pixel characters and the caret at 20, the walk stops at 11: characters 11
	// to 19 take 90, one more would take 100.
	while(first > 0 && widthOf(first - 1, caret - first + 1) < room)
		--first;
	return first;
}

void GUI_TextBox::moveCaret(std::int32_t n)
{
	// Unsigned arithmetic lets one test reject both ends: from caret 0, -1 wraps to 4294967295,
	// which exceeds the length. A move too far is dropped whole, not shortened.
	std::uint32_t target = m_caret + std::uint32_t(n);
	if(target <= length())
	{
		m_caret = target;
		// A negative sum wraps around and counts as past the right end as well.
		if(m_caretColumn + std::uint32_t(n) > getVisibleCount())
		{
			m_firstShown = findFirstShown(m_caret);
			m_caretColumn = m_caret - m_firstShown;
		}
		else
			m_caretColumn += std::uint32_t(n);
	}
	m_blinkStamp = g_tickStamp;
	m_caretVisible = true;
}

std::string GUI_TextBox::takenText(const std::string& text) const
{
	if(m_digitsOnly)
		return digitsOf(text);
	return keptText(m_form == TextForm::UTF8 ? wholeUtf8(text) : text, ' ');
}

std::uint32_t GUI_TextBox::insertText(const std::string& text, std::uint32_t position)
{
	const std::uint32_t available = room();
	if(available == 0)
		return 0;
	// The text is cut to the free room before it is filtered, so dropped characters use up room
	// too: with room for 3, a box of digits takes 12 from 1a2b3.
	const std::string taken = takenText(text.substr(0, bytesOf(text, available)));
	m_text.insert(byteAt(position), taken);
	rebuildDisplayText();
	notify(1);
	return charactersIn(taken);
}

void GUI_TextBox::eraseText(std::uint32_t count, std::uint32_t position)
{
	if(m_caret < TYPING_LIMIT)
		removeText(count, position);
}

void GUI_TextBox::removeText(std::uint32_t count, std::uint32_t position)
{
	if(position >= length())
		return;
	const std::size_t start = byteAt(position);
	// Both ends are converted to bytes before the erase, so a character that takes two bytes in
	// UTF-8 goes as a whole.
	m_text.erase(start, byteAt(position + count) - start);
	rebuildDisplayText();
	notify(2);
}

// Deleting a selection only shortens the text, so the caret limit does not hold it back: a long
// pasted line can always be selected and cleared.
void GUI_TextBox::deleteSelection()
{
	std::uint32_t selected = m_selectionEnd - m_selectionStart;
	if(selected == 0)
		return;
	// The text goes first, then the caret: with 2 to 5 selected and the caret at 5, it moves by -3
	// to the place where the selection began.
	removeText(selected, m_selectionStart);
	if(m_caret != m_selectionStart)
		moveCaret(std::int32_t(m_selectionStart) - std::int32_t(m_caret));
	clearSelection();
}

void GUI_TextBox::activate()
{
	m_active = true;
	if(SDL_HasScreenKeyboardSupport() && !SDL_IsTextInputActive())
		SDL_StartTextInput();
	m_blinkStamp = g_tickStamp;
	m_caretVisible = true;
	clearSelection();
	if(m_caret != length())
		moveCaret(std::int32_t(length() - m_caret));
}

void GUI_TextBox::deactivate()
{
	m_active = false;
	if(SDL_HasScreenKeyboardSupport() && SDL_IsTextInputActive())
		SDL_StopTextInput();
	clearSelection();
}

// What the box does not take types nothing, so it replaces no selection either: a letter its form
// lacks, a character that is no digit in a box of digits.
void GUI_TextBox::onTextInput(const char* text)
{
	const std::string typed = takenText(typedInForm(text, m_form));
	if(typed.empty())
		return;
	if(hasSelection())
		deleteSelection();
	// Checked after the deletion, which may have brought the caret back below the limit: from 210
	// to 0 when everything was selected.
	if(m_caret >= TYPING_LIMIT)
		return;
	insertAtCaret(typed);
}

// A password never leaves the box.
void GUI_TextBox::copySelection()
{
	if(!hasSelection() || m_maskChar != 0)
		return;
	if(m_form == TextForm::UTF8)
		SDL_SetClipboardText(selectedText().c_str());
	else
		setClipboardTextLatin1(selectedText().c_str());
}

void GUI_TextBox::onKeyDown(const SDL_KeyboardEvent& event)
{
	std::uint16_t modifiers = event.keysym.mod;
	bool shift = modifiers == MODIFIERS_SHIFT;
	bool ctrl = modifiers == MODIFIERS_CTRL;
	if(handleCaretKey(event.keysym.sym, shift, ctrl, false))
		return;
	switch(event.keysym.sym)
	{
		case SDLK_DELETE:
		case SDLK_BACKSPACE:
			if(modifiers == MODIFIERS_NONE)
				eraseByKey(event.keysym.sym == SDLK_BACKSPACE);
			break;
		case SDLK_c:
			if(ctrl)
				copySelection();
			break;
		case SDLK_x:
			// The mask is tested here as well, since copySelection would quietly copy nothing and
			// the deletion would then lose the text.
			if(ctrl && hasSelection() && m_maskChar == 0)
			{
				copySelection();
				deleteSelection();
			}
			break;
		case SDLK_v:
			if(ctrl)
				pasteClipboard();
			break;
		default:
			break;
	}
}

std::uint32_t GUI_TextBox::columnAt(std::int32_t x) const
{
	std::uint32_t count = getVisibleCount();
	std::int32_t left = m_rect.x + std::int32_t(m_textInset);
	std::int32_t previous = left + widthOf(m_firstShown, 0);
	if(x < previous)
		return 0;
	for(std::uint32_t i = 1; i <= count; ++i)
	{
		std::int32_t boundary = left + widthOf(m_firstShown, i);
		// With boundaries at 4 and 14, x = 10 is nearer to 14 and gives the right one; x = 9 is a
		// tie and stays left.
		if(boundary > x)
			return boundary - x < x - previous ? i : i - 1;
		previous = boundary;
	}
	return count;
}

void GUI_TextBox::onLButtonDown(std::int32_t x, std::int32_t)
{
	m_caretColumn = columnAt(x);
	startDrag(m_firstShown + m_caretColumn);
}

void GUI_TextBox::onMouseMove(std::int32_t x, std::int32_t, bool)
{
	if(!m_dragging)
		return;
	m_caretColumn = columnAt(x);
	dragTo(m_firstShown + m_caretColumn);
}

void GUI_TextBox::onLButtonUp(std::int32_t, std::int32_t)
{
	m_dragging = false;
}

void GUI_TextBox::render()
{
	// In the chat's walking mode the caret shows only briefly after each move.
	if(g_tickStamp - m_blinkStamp >= BLINK_MS)
	{
		// The stamp is left old here, so the caret stays hidden until moveCaret or activate shows
		// it again or the mode changes.
		if(g_chat.isWasdMode() && !g_engine.isWasdChatActive())
			m_caretVisible = false;
		else
		{
			m_blinkStamp = g_tickStamp;
			m_caretVisible = !m_caretVisible;
		}
	}
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	std::uint32_t count = getVisibleCount();
	std::int32_t x = m_rect.x;
	std::int32_t y = m_rect.y;
	std::int32_t textX = x + std::int32_t(m_textInset);
	surface->fillRect(x, y, m_rect.w, m_rect.h, 54, 54, 54, 255);
	drawThinFrame(m_rect);
	if(hasSelection())
	{
		std::uint32_t from = std::max(m_firstShown, m_selectionStart);
		std::uint32_t to = std::min(m_firstShown + count, m_selectionEnd);
		// A selection outside the shown part is skipped: with 10 to 19 shown and 2 to 5 selected,
		// from is 10 and to is 5.
		if(from <= to)
			surface->fillRect(textX + widthOf(m_firstShown, from - m_firstShown), y + 2, widthOf(from, to - from),
				m_rect.h - 4, 128, 128, 128, 255);
	}
	g_engine.drawSubstring(m_font, textX, y + 3, m_displayText, m_red, m_green, m_blue, 0, m_firstShown, count);
	if(m_active && m_caretVisible)
		surface->fillRect(textX + widthOf(m_firstShown, m_caretColumn), y + 2, 1, m_rect.h - 4, 255, 255, 255, 255);
}
