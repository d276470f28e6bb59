#pragma once

#include <cstddef>
#include <cstdint>

// Hash maps with a power-of-two bucket count pick a bucket by the hash's low bits, and std::hash is
// the identity on integers. Keys packed from several ids (a colouring above a sprite id, a floor
// below a position, ids that are multiples of the bucket count) would then share a few buckets and
// every look-up would probe a long run. This mixes every bit of the key into the low bits.
struct MixedHash
{
	std::size_t operator()(std::uint64_t key) const
	{
		key ^= key >> 33;
		key *= 0xFF51AFD7ED558CCDull;
		key ^= key >> 33;
		key *= 0xC4CEB9FE1A85EC53ull;
		key ^= key >> 33;
		return std::size_t(key);
	}
};
