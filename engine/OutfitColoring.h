#pragma once

#include <cstdint>

// The parts of an outfit that its colour template marks, in the order of the bytes of a packed
// outfit colour: head (yellow in the template), body (red), legs (green), feet (blue).
const int OUTFIT_PARTS = 4;

// Tints a 32 x 32 outfit sprite by its colour template, both in the same byte order (BGRA when
// `bgra` is true, else RGBA). Where the template pixel is opaque and pure yellow, red, green or
// blue, the base pixel's red, green and blue are multiplied by that part's factors (0 to 1, in
// red, green, blue order) and truncated; other pixels and every alpha stay as they are.
void colorOutfitPixels(std::uint8_t* base, const std::uint8_t* mask,
	const float factors[OUTFIT_PARTS][3], bool bgra);
