/*
 * Copies an image row by row, or in one block when neither side has padding.
 */
#include "render_native/PitchedRows.h"

#include <algorithm>
#include <cstring>

void copyPitchedRows(std::uint8_t* to, std::size_t toPitch, const std::uint8_t* from, std::size_t fromPitch,
	std::size_t rowBytes, std::size_t rows)
{
	// Clipping to the shorter pitch keeps a row from spilling into the next.
	const std::size_t length = std::min({rowBytes, toPitch, fromPitch});
	if(length == toPitch && length == fromPitch)
	{
		std::memcpy(to, from, length * rows);
		return;
	}
	for(std::size_t row = 0; row < rows; ++row)
		std::memcpy(to + row * toPitch, from + row * fromPitch, length);
}
