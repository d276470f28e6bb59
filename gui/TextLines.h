#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// What the multi-line box and the console share about their display lines. A line is any record
// with m_start and m_length (positions covered: a breaking line feed or blank included, and the
// last line covering the position after the text), m_highlightX and m_highlightWidth; the lines
// cover the text without gaps or overlaps.

// The pixel width of text[start, start + count) in the font, as the engine measures it.
std::int32_t measureRun(const std::string& text, std::uint8_t font, size_t start, size_t count);

// The index of the line that holds the position, or the line count when none does.
template <typename Line>
size_t findLineOf(const std::vector<Line>& lines, size_t position)
{
	for(size_t i = 0; i < lines.size(); ++i)
		if(position - lines[i].m_start < lines[i].m_length)
			return i;
	return lines.size();
}

// The caret position n lines further down (or up, for a negative n), keeping its column where the
// target line is long enough; false when the caret stays: fewer than 2 lines, Up on the first
// line, or a caret on no line.
template <typename Line>
bool caretLinesAway(const std::vector<Line>& lines, size_t caret, std::int32_t n, size_t& result)
{
	if(lines.size() < 2)
		return false;
	size_t line = findLineOf(lines, caret);
	if(line == lines.size() || (n < 0 && line == 0))
		return false;
	size_t column = caret - lines[line].m_start;
	size_t target = line;
	if(n > 0)
		target = std::min(lines.size() - 1, line + size_t(n));
	else if(n < 0)
		target = size_t(-std::int64_t(n)) >= line ? 0 : line - size_t(-std::int64_t(n));
	if(column >= lines[target].m_length)
		column = lines[target].m_length - 1;
	result = lines[target].m_start + column;
	return true;
}

// The position within a line nearest to x, where the line's text starts at left: ties go left, a
// point left of the text gives the line's start, one right of it the line's last position.
size_t positionInLine(std::int32_t x, std::int32_t left, const std::string& text, std::uint8_t font, size_t start,
	size_t length);

// Where a point at height y falls among the rows that show lines first onwards, lineHeight high
// from top down; a row shows while its top is at most lowestTop. ABOVE the rows: line is first.
// ON_ROW: the line under the point. BELOW the rows shown, lines left unshown: line is the last one
// shown, or first when the box is too low to show any. AFTER_LAST: below the rows, which reach the
// last line. first must be below lineCount.
struct RowHit
{
	enum Place
	{
		ABOVE,
		ON_ROW,
		BELOW,
		AFTER_LAST
	};
	Place place;
	size_t line;
};
RowHit rowAt(std::int32_t y, size_t first, size_t lineCount, std::int32_t top, std::int32_t lowestTop,
	std::int32_t lineHeight);

// The text position under a point: the first shown line's start above the rows, the nearest
// position in the line under the point (its text starting at leftOf(line)), the last shown line's
// last position below the rows, and the text's end below the last line or with the view scrolled
// past it.
template <typename Line, typename LeftOf>
size_t positionAtPoint(const std::vector<Line>& lines, size_t first, std::int32_t top, std::int32_t lowestTop,
	std::int32_t lineHeight, std::int32_t x, std::int32_t y, const std::string& text, std::uint8_t font, LeftOf leftOf)
{
	if(lines.empty())
		return 0;
	if(first >= lines.size())
		return text.size();
	RowHit hit = rowAt(y, first, lines.size(), top, lowestTop, lineHeight);
	const Line& line = lines[hit.line];
	switch(hit.place)
	{
		case RowHit::ABOVE:
			return line.m_start;
		case RowHit::ON_ROW:
			return positionInLine(x, leftOf(line), text, font, line.m_start, line.m_length);
		case RowHit::BELOW:
			return line.m_start + line.m_length - 1;
		case RowHit::AFTER_LAST:
			break;
	}
	return text.size();
}

// The selection highlight of every line: its left edge (the line's text starting at left pixels
// from the widget's edge) and width; width 0 for lines the selection misses.
template <typename Line, typename LeftOf>
void layoutHighlights(std::vector<Line>& lines, const std::string& text, std::uint8_t font, std::uint32_t selectionStart,
	std::uint32_t selectionEnd, LeftOf leftOf)
{
	for(Line& line : lines)
	{
		line.m_highlightWidth = 0;
		if(selectionStart == selectionEnd)
			continue;
		size_t a = std::max<size_t>(line.m_start, selectionStart);
		size_t b = std::min<size_t>(line.m_start + line.m_length, selectionEnd);
		// A selection that misses the line gives a wrapped, huge count.
		std::uint32_t count = std::uint32_t(b - a);
		if(count > line.m_length)
			continue;
		line.m_highlightWidth = measureRun(text, font, a, count);
		line.m_highlightX = measureRun(text, font, line.m_start, a - line.m_start) + leftOf(line);
	}
}
