#pragma once

#include <cstdint>

// The colours an outfit sprite is drawn in, and what a draw shows while that colouring waits to be
// made: the colours the creature wore before in the same outfit, latest first, whose images a
// recolouring usually leaves cached, and whether the creature stands under another on its square,
// where the player hardly sees it, so that the one on top is coloured first. Colours alone have
// nothing before them and are seen, as in the outfit dialog and the character view.
struct OutfitColouring
{
	// Looks before kept: a look changed again before its colouring was made still shows the one
	// the player saw.
	static constexpr std::int32_t MAX_BEFORE = 2;

	// Implicit, for the draws that know only the colours.
	OutfitColouring(std::uint32_t colors) : colors(colors) {}

	std::uint32_t colors;
	std::uint32_t colorsBefore[MAX_BEFORE] = {};
	std::int32_t looksBefore = 0;
	bool underneath = false;
};
