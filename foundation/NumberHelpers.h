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

// A uniform draw from [a, b], the bounds swapped when b < a; a without a draw when they are equal.
// The one generator is seeded from the operating system's entropy: its draws become key bytes.
std::int32_t randomInt(std::int32_t a, std::int32_t b);

// Widens each modifier pair (Shift 0x3, Ctrl 0xC0, Alt 0x300, GUI 0xC00) and drops every other bit,
// so key bindings match left and right keys alike and compare the mask exactly.
std::uint16_t normalizeKeyModifiers(std::uint16_t modifiers);

// The integer scale of the game view: w and h come in as the base size and leave as the base size
// times the smallest factor from 2 that reaches the target, or, where that multiple or one before
// it would pass the maximum, times the factor below the first that passes it: the largest multiple
// within the maximum. Width and height are settled independently; when neither rule settles one of
// them by factor 49, both become the maxima.
void fitScaledSize(std::int32_t& w, std::int32_t& h, std::int32_t targetWidth, std::int32_t targetHeight,
	std::int32_t maximumWidth, std::int32_t maximumHeight);
