#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

// How long a message stays on the screen: 60 ms per byte, at least three seconds.
inline std::uint32_t readingTime(const std::string& text)
{
	return std::max<std::uint32_t>(std::uint32_t(std::min<size_t>(text.size(), 0xFFFFFF)) * 60, 3000);
}
