#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The decimal number that starts at `position` in the text: white space skipped, then digits up
// to the first other byte or the end of the text; 0 without digits. Saturates at the largest
// u32 instead of wrapping. `position` is left just past the digits.
inline std::uint32_t readLeadingNumber(std::string_view text, size_t& position)
{
	while(position < text.size() && (text[position] == ' ' || (text[position] >= '\t' && text[position] <= '\r')))
		++position;
	std::uint64_t value = 0;
	while(position < text.size() && text[position] >= '0' && text[position] <= '9')
	{
		value = value * 10 + std::uint64_t(text[position] - '0');
		if(value > UINT32_MAX)
			value = UINT32_MAX;
		++position;
	}
	return std::uint32_t(value);
}
