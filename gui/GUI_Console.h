#pragma once

#include "foundation/RingQueue.h"
#include "gui/GUI_SelectableText.h"
#include "gui/ScrollingText.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// One message of a console. Mode and type are the caller's and kept unused.
struct ConsoleMessage
{
	std::uint64_t m_id;
	std::string m_speaker;
	std::string m_text;
	std::string m_time;
	std::int32_t m_mode;
	std::int32_t m_type;
	std::uint16_t m_level;
	std::uint8_t m_red;
	std::uint8_t m_green;
	std::uint8_t m_blue;
};

// One display line: a range of the console text belonging to one message, indented 4 pixels on
// the message's first line and 14 on its continuation lines.
struct ConsoleLine
{
	std::uint64_t m_messageId;
	size_t m_start;
	size_t m_length;
	std::int32_t m_indent;
	std::int32_t m_highlightX;
	std::int32_t m_highlightWidth;
	std::uint8_t m_red;
	std::uint8_t m_green;
	std::uint8_t m_blue;
};

// The read-only scrolling message view of the chat channels and the diagnostics console. It keeps
// the newest 1000 messages, and of them no more than MAX_BYTES take, joins their display texts
// ("12:05 Speaker[42]: text") into one console text with line feeds, wraps it into lines drawn
// bottom-aligned, follows new messages while the view stands at the bottom, and lets the user
// select and copy (colour escapes removed). It draws no background or frame of its own.
//
// Additions only mark work: the next render (or the next key or pointer event) wraps just the new
// messages and shifts the lines of the old ones; a full rebuild happens only at construction, on
// a new size, after clear and when the time-stamp or level option changes.
class GUI_Console : public ScrollingText<GUI_SelectableText>
{
public:
	// A server may send texts of 64 KiB, and chat tabs by the dozen: past this, reckoned as what the
	// messages, their display text and lines take, the oldest messages go as past the 1000th. A
	// thousand of the longest lines a player can type fit.
	static constexpr size_t MAX_BYTES = 512 * 1024;

	GUI_Console(const Rect& rect, std::int32_t elementId);

	void addMessage(std::int32_t type, std::time_t time, const std::string& speaker, std::uint16_t level,
		const std::string& text, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int32_t mode);
	void clear();
	// The message shown at the point's height, or null; valid until the console's list changes.
	const ConsoleMessage* messageAt(std::int32_t x, std::int32_t y);
	const RingQueue<ConsoleMessage>& getMessages() const { return m_messages; }

	void setCaret(std::uint32_t position);
	void moveCaret(std::int32_t n) override;
	void moveCaretLines(std::int32_t n) override;
	std::uint32_t positionAt(std::int32_t x, std::int32_t y);

	// Brings the console text and the lines up to date with the messages and the options.
	void refresh();
	const std::vector<ConsoleLine>& getLines() const { return m_lines; }

	void setRect(const Rect& rect) override;
	void deactivate() override;
	void onKeyDown(const SDL_KeyboardEvent& event) override;
	void render() override;

protected:
	std::uint32_t positionUnder(std::int32_t x, std::int32_t y) override;

private:
	struct WrapContext;
	static size_t bytesOf(const ConsoleMessage& message);
	static std::uint32_t addLine(void* context, bool splitInsideWord, size_t start, size_t length);
	void appendDisplayText(const ConsoleMessage& message);
	void wrapMessage(const ConsoleMessage& message, size_t start);
	// Appends and wraps the messages newer than the id.
	void appendMessages(std::uint64_t afterId);
	void rebuildText();
	void updateText();
	// The range and the caret follow a text that may have become shorter.
	void finishTextChange();
	void layoutSelection();
	const ConsoleMessage* findMessage(std::uint64_t id) const;
	// The row geometry: the top of the first drawn row.
	std::int32_t firstRowTop() const;

	std::uint64_t m_counter = 0;
	// What the messages take, as bytesOf reckons it.
	size_t m_bytes = 0;
	// The ceiling of the bytes is told once per console.
	bool m_bytesReported = false;
	// The newest message whose display text is in the console text.
	std::uint64_t m_joinedId = 0;
	RingQueue<ConsoleMessage> m_messages;
	std::vector<ConsoleLine> m_lines;
	std::int32_t m_visibleLines = 0;
	std::uint8_t m_font = 0;
	bool m_fullRebuild = true;
	bool m_messagesAdded = false;
	bool m_stickToBottom = false;
	bool m_levelsShown = false;
	bool m_timeStampsShown = false;
};
