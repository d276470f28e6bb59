#include "world/WrappedLines.h"

#include "engine/Engine.h"
#include "foundation/TextWrap.h"

#include <algorithm>

namespace
{
const std::int32_t MINIMUM_WRAP_WIDTH = 32;

struct Wrapping
{
	std::string& text;
	std::vector<WrappedLine>& lines;
};

std::uint32_t onWrappedLine(void* context, bool splitInsideWord, size_t start, size_t length)
{
	Wrapping& wrapping = *static_cast<Wrapping*>(context);
	// A line of one character keeps it: moving it on behind a hyphen would never advance.
	bool hyphen = splitInsideWord && length >= 2;
	if(hyphen)
		wrapping.text.insert(start + length - 1, 1, '-');
	std::int32_t width = std::int32_t(g_engine.getSubstringWidth(1, wrapping.text, start, length));
	wrapping.lines.push_back({start, length, width / 2});
	return hyphen ? 1 : 0;
}
}

std::vector<WrappedLine> wrapLines(std::string& text, std::int32_t width)
{
	std::vector<WrappedLine> lines;
	Wrapping wrapping{text, lines};
	wrapText(text, 0, 1, std::max(width, MINIMUM_WRAP_WIDTH), &wrapping, onWrappedLine);
	return lines;
}
