/*
 * Hashes text with XXH3 under a 64-bit seed drawn on the first call and kept for later ones.
 */
#include "foundation/SeededHash.h"

#include <random>

#include <xxhash.h>

namespace
{
	std::uint64_t drawSeed()
	{
		std::random_device source;
		return (std::uint64_t(source()) << 32) ^ source();
	}
}

std::size_t SeededHash::operator()(const std::string& text) const
{
	static const std::uint64_t seed = drawSeed();
	return std::size_t(XXH3_64bits_withSeed(text.data(), text.size(), seed));
}
