#pragma once

#include <cstdint>

// A rectangle in window pixels.
struct Rect
{
	Rect() = default;
	Rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) : x(x), y(y), w(w), h(h) {}

	// Offsets and sizes compare as unsigned numbers, so points left of or above the rectangle give
	// a huge offset and are outside. Every hit test uses this one rule.
	bool contains(std::int32_t px, std::int32_t py) const
	{
		return std::uint32_t(px) - std::uint32_t(x) < std::uint32_t(w) &&
		       std::uint32_t(py) - std::uint32_t(y) < std::uint32_t(h);
	}

	bool operator==(const Rect& other) const
	{
		return x == other.x && y == other.y && w == other.w && h == other.h;
	}
	bool operator!=(const Rect& other) const { return !(*this == other); }

	std::int32_t x = 0;
	std::int32_t y = 0;
	std::int32_t w = 0;
	std::int32_t h = 0;
};
