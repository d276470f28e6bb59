/*
 * Has the shared wrapper break a text and gathers, through its callback, the range and half width
 * of each display line.
 */
#include "world/WrappedLines.h"

#include "engine/Engine.h"
#include "foundation/TextWrap.h"

#include <algorithm>

namespace
{
const std::int32_t MINIMUM_WRAP_WIDTH = 32;

std::uint32_t onWrappedLine(void* context, std::string& text, bool splitInsideWord, size_t start, size_t length)
{
	auto& lines = *static_cast<std::vector<WrappedLine>*>(context);
	// A line of one character keeps it: moving it on behind a hyphen would never advance.
	bool hyphen = splitInsideWord && length >= 2;
	// The hyphen takes the place of the range's last character, so the length stays: "abcde"
	// becomes "abcd-" and the e moves on.
	if(hyphen)
		text.insert(start + length - 1, 1, '-');
	std::int32_t width = std::int32_t(g_engine.getSubstringWidth(1, text, start, length));
	lines.push_back({start, length, width / 2});
	return hyphen ? 1 : 0;
}
}

std::vector<WrappedLine> wrapLines(std::string& text, std::int32_t width)
{
	std::vector<WrappedLine> lines;
	text = wrapAndEditText(text, 1, std::max(width, MINIMUM_WRAP_WIDTH), &lines, onWrappedLine);
	return lines;
}
