/*
 * Holds one string and a list of display lines that point into it by start and length. Edits
 * change the string, notify the handler and mark the lines dirty; refreshLines wraps the text
 * again before a key, a pointer position or a render uses them. Caret moves mark the highlight
 * dirty, and the next render then runs layoutSelection, which also scrolls to the caret. The lines
 * must be current before the highlight is laid out, because it is stored in them.
 */
#include "gui/GUI_MultiTextBox.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/PlatformHelpers.h"
#include "foundation/TextWrap.h"
#include "gui/KeyModifiers.h"
#include "gui/TextLines.h"
#include "gui/ThinFrame.h"

#include <algorithm>

namespace
{
const std::int32_t LINE_HEIGHT = 14;
const std::uint32_t BLINK_MS = 333;
}

GUI_MultiTextBox::GUI_MultiTextBox(const Rect& rect, bool editable, const std::string& text, std::int32_t elementId,
	std::uint8_t red, std::uint8_t green, std::uint8_t blue)
	: ScrollingText<GUI_EditableText>(text), m_red(red), m_green(green), m_blue(blue), m_editable(editable)
{
	setRect(rect);
	m_id = elementId;
	m_blinkStamp = g_tickStamp;
}

std::int32_t GUI_MultiTextBox::widthOf(size_t start, size_t count) const
{
	return measureRun(m_text, m_font, start, count);
}

void GUI_MultiTextBox::notify(std::int32_t value)
{
	if(m_handler)
		pushGuiEvent(m_handler, m_eventId, value);
}

void GUI_MultiTextBox::setTextColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
	m_red = red;
	m_green = green;
	m_blue = blue;
}

void GUI_MultiTextBox::setText(const std::string& text)
{
	m_text = takenText(text);
	if(m_text.size() > std::uint32_t(m_maxLength))
		m_text.resize(std::uint32_t(m_maxLength));
	// The old caret and selection may lie past the end of the new text.
	clampIntoText();
	notify(0);
	m_linesDirty = true;
}

void GUI_MultiTextBox::clampIntoText()
{
	clampSelectionIntoText();
	m_highlightDirty = true;
}

void GUI_MultiTextBox::setCaret(std::uint32_t position)
{
	m_caret = std::min(position, length());
	// Restarting the blink shows the caret at once after each move.
	m_blinkStamp = g_tickStamp;
	m_caretVisible = true;
	m_highlightDirty = true;
}

void GUI_MultiTextBox::moveCaret(std::int32_t n)
{
	// The sum is signed 64-bit, as the unsigned caret would wrap below zero: caret 2 moved by -5
	// gives -3 and then 0.
	setCaret(std::uint32_t(std::max<std::int64_t>(0, std::int64_t(m_caret) + n)));
}

void GUI_MultiTextBox::moveCaretLines(std::int32_t n)
{
	size_t target;
	if(caretLinesAway(m_lines, m_caret, n, target))
		setCaret(std::uint32_t(target));
}

std::uint32_t GUI_MultiTextBox::addLine(void* context, bool, size_t start, size_t length)
{
	static_cast<GUI_MultiTextBox*>(context)->m_lines.push_back(MultiLine{start, length, 0, 0});
	return 0;
}

// The scroll value comes back into range with every new maximum, so the first shown line always
// exists while there are lines.
void GUI_MultiTextBox::layoutLines()
{
	m_lines.clear();
	if(!m_text.empty())
	{
		wrapText(m_text, 0, m_font, m_rect.w - 18, this, addLine);
		// A final line feed opens an empty last line: "ab" plus a line feed adds a line with start
		// 3 and length 1, so a caret at 3 has a line to stand on.
		if(m_text.back() == '\n')
			m_lines.push_back(MultiLine{m_text.size(), 1, 0, 0});
	}
	m_scrollBar.setMaximum(std::int32_t(m_lines.size()) - m_visibleLines);
	m_scrollBar.setValue(m_scrollBar.getValue());
	// Rebuilt lines have lost their highlight widths.
	if(hasSelection())
		m_highlightDirty = true;
}

void GUI_MultiTextBox::refreshLines()
{
	if(!m_linesDirty)
		return;
	layoutLines();
	m_linesDirty = false;
}

const std::vector<MultiLine>& GUI_MultiTextBox::getLines()
{
	refreshLines();
	return m_lines;
}

void GUI_MultiTextBox::layoutSelection()
{
	std::int32_t inset = std::int32_t(m_textInset);
	layoutHighlights(m_lines, m_text, m_font, m_selectionStart, m_selectionEnd,
		[inset](const MultiLine&) { return inset; });
	size_t caretLine = findLineOf(m_lines, m_caret);
	if(caretLine == m_lines.size())
		caretLine = 0;
	std::int32_t line = std::int32_t(caretLine);
	std::int32_t value = m_scrollBar.getValue();
	if(line < value)
		m_scrollBar.setValue(line);
	else if(value < line - m_visibleLines + 1)
		m_scrollBar.setValue(line - m_visibleLines + 1);
}

// Reads the lines as they are; positionUnder refreshes them first.
std::uint32_t GUI_MultiTextBox::positionAt(std::int32_t x, std::int32_t y)
{
	std::int32_t left = m_rect.x + std::int32_t(m_textInset);
	return std::uint32_t(positionAtPoint(m_lines, size_t(m_scrollBar.getValue()), m_rect.y + 4, m_rect.y + m_rect.h - 18,
		LINE_HEIGHT, x, y, m_text, m_font, [left](const MultiLine&) { return left; }));
}

std::uint32_t GUI_MultiTextBox::insertText(const std::string& text, std::uint32_t position)
{
	const std::uint32_t available = room();
	if(available == 0)
		return 0;
	// The cut to the free room comes before the filter, so dropped characters use up room too:
	// with room for 5, a sixth character is not tried even when one of the five is dropped.
	const std::string taken = takenText(text.substr(0, available));
	m_text.insert(std::min(position, length()), taken);
	notify(1);
	m_linesDirty = true;
	return std::uint32_t(taken.size());
}

void GUI_MultiTextBox::eraseText(std::uint32_t count, std::uint32_t position)
{
	// std::string::erase throws for a position past the end, while a count that runs past it is
	// simply cut.
	if(position >= length())
		return;
	m_text.erase(position, count);
	notify(2);
	m_linesDirty = true;
}

void GUI_MultiTextBox::deleteSelection()
{
	if(!hasSelection())
		return;
	std::uint32_t start = m_selectionStart;
	eraseText(m_selectionEnd - start, start);
	// The caret may stand at either end of the erased range; it ends where the range began.
	if(m_caret != start)
		setCaret(start);
	clearSelection();
}

void GUI_MultiTextBox::setRect(const Rect& rect)
{
	if(rect == m_rect)
		return;
	placeScrollBar(rect);
	m_rect = rect;
	// A height of 78 gives 5 lines, just as many as the loop in render has room for.
	m_visibleLines = (rect.h - 8) / LINE_HEIGHT;
	m_linesDirty = true;
}

void GUI_MultiTextBox::activate()
{
	m_active = true;
	// Text input is switched only where SDL offers a screen keyboard; elsewhere its state stays as
	// it is.
	if(m_editable && SDL_HasScreenKeyboardSupport() && !SDL_IsTextInputActive())
		SDL_StartTextInput();
	m_blinkStamp = g_tickStamp;
	m_caretVisible = true;
}

void GUI_MultiTextBox::deactivate()
{
	m_active = false;
	if(m_editable && SDL_HasScreenKeyboardSupport() && SDL_IsTextInputActive())
		SDL_StopTextInput();
	clearSelection();
}

std::string GUI_MultiTextBox::takenText(const std::string& text) const
{
	return keptText(text, '\n');
}

// A letter Latin-1 lacks types nothing, so it replaces no selection either.
void GUI_MultiTextBox::onTextInput(const char* text)
{
	const std::string typed = takenText(typedInForm(text, m_form));
	if(!m_editable || typed.empty())
		return;
	if(hasSelection())
		deleteSelection();
	insertAtCaret(typed);
}

void GUI_MultiTextBox::copySelection()
{
	if(!hasSelection())
		return;
	setClipboardTextLatin1(selectedText().c_str());
}

void GUI_MultiTextBox::onKeyDown(const SDL_KeyboardEvent& event)
{
	// Moving up or down by lines reads m_lines, which an earlier edit may have left stale.
	refreshLines();
	std::uint16_t modifiers = event.keysym.mod;
	bool shift = modifiers == MODIFIERS_SHIFT;
	bool ctrl = modifiers == MODIFIERS_CTRL;
	bool plainEdit = m_editable && modifiers == MODIFIERS_NONE;
	if(handleCaretKey(event.keysym.sym, shift, ctrl, true))
		return;
	switch(event.keysym.sym)
	{
		case SDLK_RETURN:
		case SDLK_KP_ENTER:
			if(plainEdit)
			{
				if(hasSelection())
					deleteSelection();
				insertAtCaret("\n");
			}
			break;
		case SDLK_BACKSPACE:
		case SDLK_DELETE:
			if(plainEdit)
				eraseByKey(event.keysym.sym == SDLK_BACKSPACE);
			break;
		case SDLK_c:
			if(ctrl)
				copySelection();
			break;
		case SDLK_x:
			if(!ctrl || !hasSelection())
				break;
			copySelection();
			if(m_editable)
				deleteSelection();
			break;
		case SDLK_v:
			if(ctrl && m_editable)
				pasteClipboard();
			break;
		default:
			break;
	}
}

std::uint32_t GUI_MultiTextBox::positionUnder(std::int32_t x, std::int32_t y)
{
	refreshLines();
	return positionAt(x, y);
}

void GUI_MultiTextBox::render()
{
	refreshLines();
	// The highlight is laid out only after a change, so scrolling with the bar is not pulled back
	// to the caret on every render.
	if(m_highlightDirty)
	{
		layoutSelection();
		m_highlightDirty = false;
	}
	if(g_tickStamp - m_blinkStamp >= BLINK_MS)
	{
		m_blinkStamp = g_tickStamp;
		m_caretVisible = !m_caretVisible;
	}
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	std::int32_t X = m_rect.x;
	std::int32_t Y = m_rect.y;
	std::int32_t textX = X + std::int32_t(m_textInset);
	bool showCaret = m_editable && m_active && m_caretVisible;
	drawThinFrame(m_rect);
	surface->fillRect(X + 1, Y + 1, m_rect.w - 14, m_rect.h - 2, 54, 54, 54, 255);
	m_scrollBar.render();
	std::int32_t y = Y + 4;
	for(size_t i = size_t(m_scrollBar.getValue()); i < m_lines.size() && y <= Y + m_rect.h - 18; ++i, y += LINE_HEIGHT)
	{
		const MultiLine& line = m_lines[i];
		if(line.m_highlightWidth != 0)
			surface->fillRect(X + line.m_highlightX, y - 1, line.m_highlightWidth, LINE_HEIGHT, 128, 128, 128, 255);
		g_engine.drawSubstring(m_font, textX, y, m_text, m_red, m_green, m_blue, 0, line.m_start, line.m_length);
		// Unsigned subtraction tests both ends at once: for start 10 and length 6, caret 12 gives
		// 2 and is drawn, while caret 8 wraps to a huge number and is not.
		if(showCaret && m_caret - line.m_start < line.m_length)
			surface->fillRect(textX + widthOf(line.m_start, m_caret - line.m_start), y - 1, 1, 10, 255, 255, 255,
				255);
	}
	// An empty text has no line for the loop to draw the caret on.
	if(m_lines.empty() && showCaret)
		surface->fillRect(textX, Y + 3, 1, 10, 255, 255, 255, 255);
}
