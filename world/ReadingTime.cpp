/*
 * Scales a text's byte count into a display time with a floor and a ceiling.
 */
#include "world/ReadingTime.h"

#include <algorithm>

std::uint32_t readingTime(const std::string& text)
{
	// The size is capped before the multiplication so the product stays within 32 bits: 0xFFFFFF *
	// 60 is 1006632900. Texts of up to 50 bytes get the 3000 ms floor.
	return std::max<std::uint32_t>(std::uint32_t(std::min<size_t>(text.size(), 0xFFFFFF)) * 60, 3000);
}
