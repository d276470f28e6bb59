#pragma once

#include <cstdint>

// The smallest power of two that is at least n; 1 for 0 and 1. Values above 2^31 have no such
// power in 32 bits and give 2^31 instead of looping forever.
inline std::uint32_t roundUpToPowerOfTwo(std::uint32_t n)
{
	std::uint32_t power = 1;
	while(power < n && power < 0x80000000u)
		power <<= 1;
	return power;
}
