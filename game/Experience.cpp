#include "game/Experience.h"

std::uint64_t experienceForLevel(std::uint16_t level)
{
	if(level <= 1)
		return 0;
	// (50 b^3 - 150 b^2 + 400 b) / 3, ordered so that no partial result goes below zero.
	std::uint64_t b = level - 1u;
	return (b * 50 * b * b + b * 400 - b * 150 * b) / 3;
}
