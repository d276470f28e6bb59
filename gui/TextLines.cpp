#include "gui/TextLines.h"

#include "engine/Engine.h"

std::int32_t measureRun(const std::string& text, std::uint8_t font, size_t start, size_t count)
{
	return std::int32_t(g_engine.getSubstringWidth(font, text, start, count));
}

size_t positionInLine(std::int32_t x, std::int32_t left, const std::string& text, std::uint8_t font, size_t start,
	size_t length)
{
	std::int32_t previous = left + measureRun(text, font, start, 0);
	if(x < previous)
		return start;
	for(size_t i = 1; i <= length; ++i)
	{
		std::int32_t boundary = left + measureRun(text, font, start, i);
		if(boundary > x)
			return start + (boundary - x < x - previous ? i : i - 1);
		previous = boundary;
	}
	return length == 0 ? start : start + length - 1;
}
