#pragma once

#include <cstdint>
#include <vector>

// The frame an OpenGL back end keeps for readScreenPixels while keeping is on: the drawable's back
// buffer, read before the swap leaves its contents undefined, rows top first.
struct KeptFrame
{
	bool wanted = false;
	std::vector<std::uint8_t> pixels;
	std::int32_t width = 0;
	std::int32_t height = 0;
};
