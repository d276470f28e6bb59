#pragma once

#include "foundation/TickStamp.h"
#include "foundation/UserEvents.h"
#include "gui/GUI_EditableText.h"
#include "gui/ScrollingText.h"

#include <cstdint>
#include <string>
#include <vector>

// One display line of a multi-line box: the range of the text it covers (a breaking line feed or
// blank included; the last line covers the position after the text) and its selection highlight.
struct MultiLine
{
	size_t m_start;
	size_t m_length;
	std::int32_t m_highlightX;
	std::int32_t m_highlightWidth;
};

// A text of several lines wrapped to the box's width, with a scroll bar at the right edge whose
// value is the first shown line. Editable boxes take typing, pasting, Enter and the erasing keys;
// read-only ones still move an invisible caret, select and copy. Text changes are reported to the
// handler: 0 after setText, 1 after an insertion, 2 after an erasure.
//
// The lines follow a change of the text lazily: at the next render, or before the next key or
// pointer event needs them.
class GUI_MultiTextBox : public ScrollingText<GUI_EditableText>
{
public:
	GUI_MultiTextBox(const Rect& rect, bool editable, const std::string& text, std::int32_t elementId,
		std::uint8_t red, std::uint8_t green, std::uint8_t blue);

	// Keeps line feeds and the bytes 32 to 255 (Latin-1 letters included); cut to the maximum.
	void setText(const std::string& text);
	void setTextColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
	void setHandler(GuiEventHandler handler, std::uint32_t eventId)
	{
		m_handler = handler;
		m_eventId = eventId;
	}

	void setCaret(std::uint32_t position);
	void moveCaret(std::int32_t n) override;
	// Up (negative) or down by lines, keeping the column where the target line is long enough.
	void moveCaretLines(std::int32_t n) override;
	// The text position under the point.
	std::uint32_t positionAt(std::int32_t x, std::int32_t y);
	// The number of characters inserted; the caret does not move.
	std::uint32_t insertText(const std::string& text, std::uint32_t position) override;
	void eraseText(std::uint32_t count, std::uint32_t position) override;
	void deleteSelection() override;
	void layoutLines();
	void layoutSelection();
	const std::vector<MultiLine>& getLines();

	void setRect(const Rect& rect) override;
	void activate() override;
	void deactivate() override;
	void onTextInput(const char* text) override;
	void onKeyDown(const SDL_KeyboardEvent& event) override;
	void render() override;

protected:
	std::uint32_t positionUnder(std::int32_t x, std::int32_t y) override;

private:
	// Line feeds and the bytes 32 to 255.
	std::string takenText(const std::string& text) const override;
	static std::uint32_t addLine(void* context, bool splitInsideWord, size_t start, size_t length);
	std::int32_t widthOf(size_t start, size_t count) const;
	void notify(std::int32_t value);
	void refreshLines();
	void clampIntoText();
	void copySelection();

	std::vector<MultiLine> m_lines;
	GuiEventHandler m_handler = nullptr;
	std::uint32_t m_eventId = 0;
	TickStamp m_blinkStamp = 0;
	std::uint32_t m_textInset = 4;
	std::int32_t m_visibleLines = 0;
	std::uint8_t m_red;
	std::uint8_t m_green;
	std::uint8_t m_blue;
	std::uint8_t m_font = 0;
	bool m_editable;
	bool m_caretVisible = false;
	bool m_linesDirty = true;
};
