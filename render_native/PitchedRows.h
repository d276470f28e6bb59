#pragma once

#include <cstddef>
#include <cstdint>

// Copies rows of rowBytes between images whose rows lie pitch bytes apart, as a device locks or
// maps them padded; a pitch shorter than a row cuts the row to it.
void copyPitchedRows(std::uint8_t* to, std::size_t toPitch, const std::uint8_t* from, std::size_t fromPitch,
	std::size_t rowBytes, std::size_t rows);
