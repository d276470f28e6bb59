#pragma once

#include <cstdint>

// Index of the highest set bit, 0 for a mask of 0.
inline std::uint32_t highestSetBit(std::uint32_t mask)
{
	return mask ? 31u - std::uint32_t(__builtin_clz(mask)) : 0u;
}

// Index of the lowest set bit, 0 for a mask of 0.
inline std::uint32_t lowestSetBit(std::uint32_t mask)
{
	return mask ? std::uint32_t(__builtin_ctz(mask)) : 0u;
}

inline std::uint8_t maxU8(std::uint8_t a, std::uint8_t b) { return a > b ? a : b; }
inline std::uint16_t maxU16(std::uint16_t a, std::uint16_t b) { return a > b ? a : b; }
inline std::uint16_t minU16(std::uint16_t a, std::uint16_t b) { return a < b ? a : b; }

// b when the two are equal or either is not a number.
inline float maxFloat(float a, float b) { return a > b ? a : b; }
