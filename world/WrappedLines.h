#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One display line of a wrapped text: its range in the text and half its pixel width in font 1.
struct WrappedLine
{
	std::uint64_t start = 0;
	std::uint64_t length = 0;
	std::int32_t halfWidth = 0;
};

// Wraps text in font 1 to the width (at least 32 pixels), inserting a hyphen where a word of two
// or more characters is cut, and returns the lines; the text keeps the hyphens.
std::vector<WrappedLine> wrapLines(std::string& text, std::int32_t width);
