/*
 * Holds messages in a bounded queue and derives from them one joined text and a list of display
 * lines that index into it. Adding, clearing and resizing set flags; refresh does the pending
 * work, either by cutting the front and appending the new messages or by rebuilding everything.
 * Key, pointer and render calls refresh first, because line starts, the caret and the selection
 * are all positions in the joined text. Message ids tie a line to its message and tell which
 * messages are already joined.
 */
#include "gui/GUI_Console.h"

#include "engine/Engine.h"
#include "foundation/DebugLog.h"
#include "foundation/PlatformHelpers.h"
#include "foundation/TextHelpers.h"
#include "foundation/TextWrap.h"
#include "gui/KeyModifiers.h"
#include "gui/TextLines.h"

#include <algorithm>

namespace
{
const std::int32_t LINE_HEIGHT = 14;
const size_t MAXIMUM_MESSAGES = 1000;
const size_t RESERVED_TEXT = 255000;
const std::int32_t FIRST_LINE_INDENT = 4;
const std::int32_t CONTINUATION_INDENT = 14;
// Both indents and the scroll bar's column.
const std::int32_t WRAP_MARGIN = 28;
}

// Carries the state of one message's wrapping through the untyped context pointer of wrapText to
// the static addLine.
struct GUI_Console::WrapContext
{
	GUI_Console* console;
	const ConsoleMessage* message;
	bool firstLine;
};

GUI_Console::GUI_Console(const Rect& rect, std::int32_t elementId)
	: ScrollingText<GUI_SelectableText>(std::string())
{
	setRect(rect);
	m_id = elementId;
}

// The message and its display text, and a display line for each line feed: a text of line feeds
// alone makes as many lines.
size_t GUI_Console::bytesOf(const ConsoleMessage& message)
{
	const size_t lineFeeds = size_t(std::count(message.m_text.begin(), message.m_text.end(), '\n'));
	return sizeof(ConsoleMessage) + 2 * (message.m_speaker.size() + message.m_text.size()) +
		sizeof(ConsoleLine) * (1 + lineFeeds);
}

void GUI_Console::addMessage(std::int32_t type, std::time_t time, const std::string& speaker, std::uint16_t level,
	const std::string& text, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int32_t mode)
{
	// Raised before use, so ids start at 1 and appendMessages(0) takes every message.
	++m_counter;
	m_messages.push_back(
		ConsoleMessage{m_counter, speaker, text, formatTime("%H:%M", time), mode, type, level, red, green, blue});
	m_bytes += bytesOf(m_messages.back());
	bool bytesReached = false;
	// The byte limit spares the last message, so a single text larger than the limit is still
	// shown.
	while(m_messages.size() > MAXIMUM_MESSAGES || (m_bytes > MAX_BYTES && m_messages.size() > 1))
	{
		// While the count is within its limit, only the byte limit can have brought the loop here.
		bytesReached = bytesReached || m_messages.size() <= MAXIMUM_MESSAGES;
		m_bytes -= bytesOf(m_messages.front());
		m_messages.pop_front();
	}
	m_messagesAdded = true;
	// Compared before the new lines raise the maximum, which the next refresh does; render then
	// moves the bar to the new end.
	m_stickToBottom = m_scrollBar.getValue() == m_scrollBar.getMaximum();
	// Last: the diagnostics console is a console too, and takes the line in this very call.
	if(bytesReached && !m_bytesReported)
	{
		// Set before logging, so a nested addMessage on this console does not log again.
		m_bytesReported = true;
		DebugLog::addLogLine(DEBUG_LOG_WARNING, "[Console] The messages of a console reached " +
			std::to_string(MAX_BYTES >> 10) + " KiB; the oldest make way for new ones");
	}
}

void GUI_Console::clear()
{
	m_counter = 0;
	m_bytes = 0;
	m_bytesReported = false;
	m_scrollBar.setMaximum(0);
	m_scrollBar.setValue(0);
	m_messages.clear();
	// Ids start over at 1 while m_joinedId still holds an old one, so a mere update could skip new
	// messages as already joined. The rebuild sets it anew.
	m_fullRebuild = true;
}

void GUI_Console::setRect(const Rect& rect)
{
	if(rect == m_rect)
		return;
	placeScrollBar(rect);
	m_rect = rect;
	// Only whole rows count: a height of 100 gives 7 rows, and the 2 spare pixels stay above them.
	m_visibleLines = rect.h / LINE_HEIGHT;
	m_fullRebuild = true;
	m_stickToBottom = m_scrollBar.getValue() == m_scrollBar.getMaximum();
}

void GUI_Console::appendDisplayText(const ConsoleMessage& message)
{
	if(g_engine.getTimeStamps())
		m_text.append(message.m_time).push_back(' ');
	if(!message.m_speaker.empty())
	{
		m_text.append(message.m_speaker);
		if(g_engine.getShowLevels() && message.m_level != 0)
			appendUnsigned(m_text.append("["), message.m_level).append("]");
		m_text.append(": ");
	}
	m_text.append(message.m_text);
}

std::uint32_t GUI_Console::addLine(void* context, bool, size_t start, size_t length)
{
	WrapContext& wrap = *static_cast<WrapContext*>(context);
	const ConsoleMessage& message = *wrap.message;
	wrap.console->m_lines.push_back(ConsoleLine{message.m_id, start, length,
		wrap.firstLine ? FIRST_LINE_INDENT : CONTINUATION_INDENT, 0, 0, message.m_red, message.m_green,
		message.m_blue});
	wrap.firstLine = false;
	return 0;
}

void GUI_Console::wrapMessage(const ConsoleMessage& message, size_t start)
{
	WrapContext context{this, &message, true};
	wrapText(m_text, start, m_font, m_rect.w - WRAP_MARGIN, &context, addLine);
	// A display text that ends in a line feed, or an empty one after the joining line feed, gets a
	// line at the end of the text and so still takes up a row.
	if(!m_text.empty() && m_text.back() == '\n')
		addLine(&context, false, m_text.size(), 1);
}

void GUI_Console::appendMessages(std::uint64_t afterId)
{
	// The text's storage is taken when the text is first built rather than at construction: a tab that
	// is never looked at then takes no large allocation, and appending still does not reallocate in
	// normal use.
	if(m_text.capacity() < RESERVED_TEXT)
		m_text.reserve(RESERVED_TEXT);
	for(const ConsoleMessage& message : m_messages)
	{
		if(message.m_id <= afterId)
			continue;
		// The second test covers a text that is still empty because the messages before this one
		// had nothing to show.
		if(!m_text.empty() || message.m_id != m_messages.front().m_id)
			m_text.push_back('\n');
		// Taken after the joining line feed, which therefore belongs to no message's wrapped
		// range.
		size_t start = m_text.size();
		appendDisplayText(message);
		wrapMessage(message, start);
	}
	m_joinedId = m_messages.empty() ? 0 : m_messages.back().m_id;
}

void GUI_Console::finishTextChange()
{
	m_scrollBar.setMaximum(std::int32_t(m_lines.size()) - m_visibleLines);
	m_scrollBar.setValue(m_scrollBar.getValue());
	// After old messages left or a shorter rebuild the positions may lie beyond the text.
	clampSelectionIntoText();
	if(hasSelection())
		m_highlightDirty = true;
}

void GUI_Console::rebuildText()
{
	m_text.clear();
	m_lines.clear();
	appendMessages(0);
	finishTextChange();
}

// Only the new messages are wrapped and appended: the text and lines of the dropped messages are
// cut off the front, and the kept lines are shifted by what they took up.
void GUI_Console::updateText()
{
	if(m_messages.empty())
	{
		m_counter = 0;
		m_text.clear();
		m_lines.clear();
		m_joinedId = 0;
		finishTextChange();
		return;
	}
	std::uint64_t firstId = m_messages.front().m_id;
	if(!m_lines.empty() && m_lines.front().m_messageId != firstId)
	{
		auto kept = std::find_if(m_lines.begin(), m_lines.end(),
			[firstId](const ConsoleLine& line) { return line.m_messageId == firstId; });
		// The oldest kept message has no line yet: every shown message left, or it has no text.
		if(kept == m_lines.end())
		{
			rebuildText();
			return;
		}
		// If the first kept line starts at 120, the 120 characters before it go, the joining line
		// feed among them, and a line that started at 150 then starts at 30.
		size_t shift = kept->m_start;
		m_lines.erase(m_lines.begin(), kept);
		for(ConsoleLine& line : m_lines)
			line.m_start -= shift;
		m_text.erase(0, shift);
	}
	appendMessages(m_joinedId);
	finishTextChange();
}

void GUI_Console::refresh()
{
	bool timeStamps = g_engine.getTimeStamps();
	bool levels = g_engine.getShowLevels();
	// Both options change the display text of old messages too, so appending would leave a
	// mixture.
	if(timeStamps != m_timeStampsShown || levels != m_levelsShown)
	{
		m_fullRebuild = true;
		m_timeStampsShown = timeStamps;
		m_levelsShown = levels;
	}
	if(m_messagesAdded)
	{
		// A pending rebuild wraps the new messages as well, so updating first would be wasted
		// work.
		if(!m_fullRebuild)
			updateText();
		m_messagesAdded = false;
	}
	if(m_fullRebuild)
	{
		rebuildText();
		m_fullRebuild = false;
	}
}

void GUI_Console::setCaret(std::uint32_t position)
{
	m_caret = std::min(position, length());
	m_highlightDirty = true;
}

void GUI_Console::moveCaret(std::int32_t n)
{
	// Reckoned in 64 bits because the caret is unsigned: moving from 3 by -5 gives 0 rather than a
	// huge position.
	setCaret(std::uint32_t(std::max<std::int64_t>(0, std::int64_t(m_caret) + n)));
}

void GUI_Console::moveCaretLines(std::int32_t n)
{
	size_t target;
	if(caretLinesAway(m_lines, m_caret, n, target))
		setCaret(std::uint32_t(target));
}

void GUI_Console::layoutSelection()
{
	layoutHighlights(m_lines, m_text, m_font, m_selectionStart, m_selectionEnd,
		[](const ConsoleLine& line) { return line.m_indent; });
	size_t caretLine = findLineOf(m_lines, m_caret);
	// A caret that lies on no line is treated as being in the first.
	std::int32_t line = caretLine == m_lines.size() ? 0 : std::int32_t(caretLine);
	std::int32_t value = m_scrollBar.getValue();
	if(line < value)
		m_scrollBar.setValue(line);
	else if(value < line - m_visibleLines + 1)
		m_scrollBar.setValue(line - m_visibleLines + 1);
}

// With fewer lines than rows the lines sit at the bottom of the console.
std::int32_t GUI_Console::firstRowTop() const
{
	// Three lines in a height of 100 start 58 pixels down.
	std::int32_t rows = std::min<std::int32_t>(m_visibleLines, std::int32_t(m_lines.size()));
	return m_rect.y + m_rect.h - LINE_HEIGHT * rows;
}

// Reads the lines as they stand; positionUnder refreshes first, and a direct caller must do so
// itself.
std::uint32_t GUI_Console::positionAt(std::int32_t x, std::int32_t y)
{
	std::int32_t left = m_rect.x;
	return std::uint32_t(positionAtPoint(m_lines, size_t(m_scrollBar.getValue()), firstRowTop(),
		m_rect.y + m_rect.h - LINE_HEIGHT, LINE_HEIGHT, x, y, m_text, m_font,
		[left](const ConsoleLine& line) { return left + line.m_indent; }));
}

// Ids are consecutive and only the oldest messages leave, so an id's place follows from the first.
const ConsoleMessage* GUI_Console::findMessage(std::uint64_t id) const
{
	if(m_messages.empty() || id < m_messages.front().m_id)
		return nullptr;
	// With 201 as the oldest id, id 205 is at index 4.
	std::uint64_t index = id - m_messages.front().m_id;
	return index < m_messages.size() ? &m_messages[size_t(index)] : nullptr;
}

const ConsoleMessage* GUI_Console::messageAt(std::int32_t, std::int32_t y)
{
	// Comes before the scroll value is read, since a refresh can change both the lines and the
	// bar's range.
	refresh();
	size_t index = size_t(m_scrollBar.getValue());
	if(m_lines.empty() || m_messages.empty() || index >= m_lines.size())
		return nullptr;
	// A point above the rows gives the oldest message kept, even when the view is scrolled down,
	// and one after the last line gives the newest.
	RowHit hit = rowAt(y, index, m_lines.size(), firstRowTop(), m_rect.y + m_rect.h - LINE_HEIGHT, LINE_HEIGHT);
	switch(hit.place)
	{
		case RowHit::ABOVE:
			return &m_messages.front();
		case RowHit::AFTER_LAST:
			return &m_messages.back();
		case RowHit::ON_ROW:
		case RowHit::BELOW:
			break;
	}
	return findMessage(m_lines[hit.line].m_messageId);
}

void GUI_Console::onKeyDown(const SDL_KeyboardEvent& event)
{
	refresh();
	std::uint16_t modifiers = event.keysym.mod;
	bool shift = modifiers == MODIFIERS_SHIFT;
	bool ctrl = modifiers == MODIFIERS_CTRL;
	if(handleCaretKey(event.keysym.sym, shift, ctrl, true))
		return;
	// The cut key only copies, as the text is read-only.
	bool copyKey = event.keysym.sym == SDLK_c || event.keysym.sym == SDLK_x;
	if(copyKey && ctrl && hasSelection())
		setClipboardTextLatin1(selectedText().c_str());
}

std::uint32_t GUI_Console::positionUnder(std::int32_t x, std::int32_t y)
{
	refresh();
	return positionAt(x, y);
}

void GUI_Console::deactivate()
{
	m_active = false;
	clearSelection();
}

void GUI_Console::render()
{
	refresh();
	if(m_highlightDirty)
	{
		layoutSelection();
		m_highlightDirty = false;
	}
	// Comes after the selection's layout, which may scroll to the caret, so following new messages
	// wins in that frame.
	if(m_stickToBottom)
	{
		m_scrollBar.setValue(m_scrollBar.getMaximum());
		m_stickToBottom = false;
	}
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	m_scrollBar.render();
	std::int32_t top = firstRowTop();
	// Stops at the last row that fits whole above the bottom edge.
	for(size_t i = size_t(m_scrollBar.getValue()); i < m_lines.size() && top <= m_rect.y + m_rect.h - LINE_HEIGHT;
		++i, top += LINE_HEIGHT)
	{
		const ConsoleLine& line = m_lines[i];
		if(line.m_highlightWidth != 0)
			surface->fillRect(m_rect.x + line.m_highlightX, top - 1, line.m_highlightWidth, LINE_HEIGHT, 128, 128, 128,
				255);
		g_engine.drawSubstring(m_font, m_rect.x + line.m_indent, top, m_text, line.m_red, line.m_green, line.m_blue, 0,
			line.m_start, line.m_length);
	}
}
