#pragma once

#include <cstdint>

// The colours an outfit sprite is drawn in, and what a draw shows while that colouring waits to be
// made: the colours the creature wore before, whose image is usually still cached after a
// recolouring, and whether the creature stands under another on its square, where the player hardly
// sees it, so that the one on top is coloured first. Colours alone have nothing before them and are
// seen, as in the outfit dialog and the character view.
struct OutfitColouring
{
	// Implicit, for the draws that know only the colours.
	OutfitColouring(std::uint32_t colors) : colors(colors), previousColors(colors) {}
	OutfitColouring(std::uint32_t colors, std::uint32_t previousColors, bool underneath) :
		colors(colors), previousColors(previousColors), underneath(underneath)
	{
	}

	std::uint32_t colors;
	std::uint32_t previousColors;
	bool underneath = false;
};
