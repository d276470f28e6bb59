#include "gui/TextLines.h"

#include "engine/Engine.h"

std::int32_t measureRun(const std::string& text, std::uint8_t font, size_t start, size_t count)
{
	return std::int32_t(g_engine.getSubstringWidth(font, text, start, count));
}

RowHit rowAt(std::int32_t y, size_t first, size_t lineCount, std::int32_t top, std::int32_t lowestTop,
	std::int32_t lineHeight)
{
	if(y < top)
		return {RowHit::ABOVE, first};
	size_t line = first;
	for(; line < lineCount && top <= lowestTop; ++line, top += lineHeight)
		if(y < top + lineHeight)
			return {RowHit::ON_ROW, line};
	if(line == lineCount)
		return {RowHit::AFTER_LAST, lineCount - 1};
	return {RowHit::BELOW, line == first ? first : line - 1};
}

size_t positionInLine(std::int32_t x, std::int32_t left, const std::string& text, std::uint8_t font, size_t start,
	size_t length)
{
	// Each boundary is the width of a longer prefix; measured one by one, a long line would cost the
	// square of its length per click.
	const std::vector<std::uint32_t> widths = g_engine.getPrefixWidths(font, text, start, length);
	std::int32_t previous = left + std::int32_t(widths[0]);
	if(x < previous)
		return start;
	for(size_t i = 1; i <= length; ++i)
	{
		std::int32_t boundary = left + std::int32_t(widths[i]);
		if(boundary > x)
			return start + (boundary - x < x - previous ? i : i - 1);
		previous = boundary;
	}
	return length == 0 ? start : start + length - 1;
}
