/*
 * Encrypts and decrypts data in place with XTEA, in a scalar form and, on x86-64, in SSE2 and AVX2
 * forms. The public functions only choose a direction of one template per form. The vector forms
 * compute the round keys once, work through the data in steps of shrinking size and finish the
 * last blocks singly. Because each block stands alone, the split into steps does not change the
 * result.
 */
#include "foundation/Xtea.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
// The standard's key schedule constant. Sums of it wrap modulo 2^32, which the cipher relies on,
// so they must stay unsigned 32-bit.
const std::uint32_t DELTA = 0x9E3779B9u;
const int CYCLES = 32;

// Built byte by byte, so neither the alignment of the data nor the byte order of the machine
// matters.
std::uint32_t loadLittleEndian(const std::uint8_t* bytes)
{
	return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
	       std::uint32_t(bytes[3]) << 24;
}

void storeLittleEndian(std::uint8_t* bytes, std::uint32_t value)
{
	bytes[0] = std::uint8_t(value);
	bytes[1] = std::uint8_t(value >> 8);
	bytes[2] = std::uint8_t(value >> 16);
	bytes[3] = std::uint8_t(value >> 24);
}

template<bool DECRYPT> bool xteaScalar(std::uint8_t* data, std::size_t length, const std::uint32_t key[4])
{
	// Checked before the first write, so refused data is left untouched.
	if(length % 8 != 0)
		return false;
	for(std::size_t offset = 0; offset < length; offset += 8)
	{
		std::uint32_t v0 = loadLittleEndian(data + offset);
		std::uint32_t v1 = loadLittleEndian(data + offset + 4);
		if(DECRYPT)
		{
			// The sum encryption ends with, 0xC6EF3720 after wrapping. Decryption counts down from
			// it to 0.
			std::uint32_t sum = DELTA * CYCLES;
			for(int cycle = 0; cycle < CYCLES; ++cycle)
			{
				// Undoes the encryption steps in reverse: v1 first, with the sum that encryption
				// used for it, and v0 only after the sum has stepped back. Any other order would
				// mix in the wrong key word.
				v1 -= (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
				sum -= DELTA;
				v0 -= (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
			}
		}
		else
		{
			std::uint32_t sum = 0;
			for(int cycle = 0; cycle < CYCLES; ++cycle)
			{
				// The sum also picks the key word. In the first cycle it is 0 and takes key[0] for
				// v0; after the step it is 0x9E3779B9, whose bits 11 and 12 are both set, and
				// takes key[3] for v1.
				v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
				sum += DELTA;
				v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
			}
		}
		storeLittleEndian(data + offset, v0);
		storeLittleEndian(data + offset + 4, v1);
	}
	return true;
}
}

bool xteaEncryptScalar(std::uint8_t* data, std::size_t length, const std::uint32_t key[4])
{
	return xteaScalar<false>(data, length, key);
}

bool xteaDecryptScalar(std::uint8_t* data, std::size_t length, const std::uint32_t key[4])
{
	return xteaScalar<true>(data, length, key);
}

#if defined(__x86_64__)

namespace
{
// The vector variants work on many blocks under one key, so the 64 round keys (sum + key word, in
// encryption order) are computed once per call.
struct RoundKeys
{
	// Entry 2 * cycle belongs to the step that changes v0, entry 2 * cycle + 1 to the one that
	// changes v1.
	std::uint32_t m_keys[2 * CYCLES];

	explicit RoundKeys(const std::uint32_t key[4])
	{
		std::uint32_t sum = 0;
		for(int cycle = 0; cycle < CYCLES; ++cycle)
		{
			m_keys[2 * cycle] = sum + key[sum & 3];
			sum += DELTA;
			m_keys[2 * cycle + 1] = sum + key[(sum >> 11) & 3];
		}
	}
};

// The Feistel rounds on GROUPS independent pairs of halves at once, so that the groups' dependency
// chains overlap. Lanes is u32 for a single block or a vector of u32 lanes (the compiler's generic
// vectors, which the target of the inlining caller turns into SSE2 or AVX2 instructions).
template<bool DECRYPT, typename Lanes, int GROUPS>
inline __attribute__((always_inline)) void xteaRounds(Lanes (&v0)[GROUPS], Lanes (&v1)[GROUPS],
                                                      const RoundKeys& roundKeys)
{
	if(DECRYPT)
	{
		// Decryption walks the same table from its end, the odd entry before the even one, so no
		// second table is needed.
		for(int cycle = CYCLES - 1; cycle >= 0; --cycle)
		{
			for(int group = 0; group < GROUPS; ++group)
				v1[group] -= (((v0[group] << 4) ^ (v0[group] >> 5)) + v0[group]) ^ roundKeys.m_keys[2 * cycle + 1];
			for(int group = 0; group < GROUPS; ++group)
				v0[group] -= (((v1[group] << 4) ^ (v1[group] >> 5)) + v1[group]) ^ roundKeys.m_keys[2 * cycle];
		}
	}
	else
	{
		for(int cycle = 0; cycle < CYCLES; ++cycle)
		{
			// All groups finish this half of the cycle before the other half starts, which reads
			// the v0 just changed.
			for(int group = 0; group < GROUPS; ++group)
				v0[group] += (((v1[group] << 4) ^ (v1[group] >> 5)) + v1[group]) ^ roundKeys.m_keys[2 * cycle];
			for(int group = 0; group < GROUPS; ++group)
				v1[group] += (((v0[group] << 4) ^ (v0[group] >> 5)) + v0[group]) ^ roundKeys.m_keys[2 * cycle + 1];
		}
	}
}

// Shifts, sums and XORs on these types act on each 32-bit lane by itself, so one source text of
// the rounds serves single blocks and vectors.
typedef std::uint32_t Lanes4 __attribute__((vector_size(16)));
typedef std::uint32_t Lanes8 __attribute__((vector_size(32)));

// GROUPS groups of four blocks (32 bytes each). Each group is split into a vector of first halves
// and one of second halves, and put back together the same way.
template<bool DECRYPT, int GROUPS>
inline __attribute__((always_inline)) void xteaFourBlockGroups(std::uint8_t* data, const RoundKeys& roundKeys)
{
	Lanes4 v0[GROUPS], v1[GROUPS];
	for(int group = 0; group < GROUPS; ++group)
	{
		__m128i* blocks = reinterpret_cast<__m128i*>(data + 32 * group);
		// Calling a block's halves a and b, a load holds a0 b0 a1 b1 and the shuffle makes it a0
		// a1 b0 b1. The unpacks then join two such registers into a0 to a3 and b0 to b3. The loads
		// and stores are the unaligned kind, as data may start at any address.
		const __m128i a = _mm_shuffle_epi32(_mm_loadu_si128(blocks), _MM_SHUFFLE(3, 1, 2, 0));
		const __m128i b = _mm_shuffle_epi32(_mm_loadu_si128(blocks + 1), _MM_SHUFFLE(3, 1, 2, 0));
		v0[group] = Lanes4(_mm_unpacklo_epi64(a, b));
		v1[group] = Lanes4(_mm_unpackhi_epi64(a, b));
	}
	xteaRounds<DECRYPT>(v0, v1, roundKeys);
	for(int group = 0; group < GROUPS; ++group)
	{
		__m128i* blocks = reinterpret_cast<__m128i*>(data + 32 * group);
		// Interleaving the low lanes gives a0 b0 a1 b1, blocks 0 and 1 in their old places; the
		// high lanes give blocks 2 and 3.
		_mm_storeu_si128(blocks, _mm_unpacklo_epi32(__m128i(v0[group]), __m128i(v1[group])));
		_mm_storeu_si128(blocks + 1, _mm_unpackhi_epi32(__m128i(v0[group]), __m128i(v1[group])));
	}
}

// GROUPS groups of eight blocks (64 bytes each). The split works within each 128-bit half, which
// mixes the order of the blocks across lanes; the merge undoes exactly that.
template<bool DECRYPT, int GROUPS>
inline __attribute__((always_inline, target("avx2"))) void xteaEightBlockGroups(std::uint8_t* data,
                                                                               const RoundKeys& roundKeys)
{
	Lanes8 v0[GROUPS], v1[GROUPS];
	for(int group = 0; group < GROUPS; ++group)
	{
		__m256i* blocks = reinterpret_cast<__m256i*>(data + 64 * group);
		const __m256i a = _mm256_shuffle_epi32(_mm256_loadu_si256(blocks), _MM_SHUFFLE(3, 1, 2, 0));
		const __m256i b = _mm256_shuffle_epi32(_mm256_loadu_si256(blocks + 1), _MM_SHUFFLE(3, 1, 2, 0));
		// The lanes now hold blocks 0, 1, 4, 5, 2, 3, 6, 7. Both halves share that order, so the
		// rounds pair them rightly, and the unpacks below, which also work per 128-bit half, bring
		// back 0 to 3 and 4 to 7.
		v0[group] = Lanes8(_mm256_unpacklo_epi64(a, b));
		v1[group] = Lanes8(_mm256_unpackhi_epi64(a, b));
	}
	xteaRounds<DECRYPT>(v0, v1, roundKeys);
	for(int group = 0; group < GROUPS; ++group)
	{
		__m256i* blocks = reinterpret_cast<__m256i*>(data + 64 * group);
		_mm256_storeu_si256(blocks, _mm256_unpacklo_epi32(__m256i(v0[group]), __m256i(v1[group])));
		_mm256_storeu_si256(blocks + 1, _mm256_unpackhi_epi32(__m256i(v0[group]), __m256i(v1[group])));
	}
}

template<bool DECRYPT>
inline __attribute__((always_inline)) void xteaSingleBlocks(std::uint8_t* data, std::size_t length,
                                                            const RoundKeys& roundKeys)
{
	// A length of 0 runs no round, so callers may pass an empty rest.
	for(std::size_t offset = 0; offset < length; offset += 8)
	{
		std::uint32_t v0[1] = {loadLittleEndian(data + offset)};
		std::uint32_t v1[1] = {loadLittleEndian(data + offset + 4)};
		xteaRounds<DECRYPT>(v0, v1, roundKeys);
		storeLittleEndian(data + offset, v0[0]);
		storeLittleEndian(data + offset + 4, v1[0]);
	}
}

// Below four blocks no vector step runs, and computing the round keys would cost more than it saves.
const std::size_t SHORTEST_VECTOR_STEP = 32;

template<bool DECRYPT> bool xteaSse2(std::uint8_t* data, std::size_t length, const std::uint32_t key[4])
{
	// A length that is no multiple of 8 goes this way too; the scalar form refuses it.
	if(length % 8 != 0 || length < SHORTEST_VECTOR_STEP)
		return xteaScalar<DECRYPT>(data, length, key);
	const RoundKeys roundKeys(key);
	std::size_t offset = 0;
	// 120 bytes go as one step of 64, one of 32 and three single blocks. Fewer than 64 bytes
	// remain after the loop, so a single step of 32 is all that can follow.
	for(; offset + 64 <= length; offset += 64)
		xteaFourBlockGroups<DECRYPT, 2>(data + offset, roundKeys);
	if(offset + 32 <= length)
	{
		xteaFourBlockGroups<DECRYPT, 1>(data + offset, roundKeys);
		offset += 32;
	}
	xteaSingleBlocks<DECRYPT>(data + offset, length - offset, roundKeys);
	return true;
}

template<bool DECRYPT>
__attribute__((target("avx2"))) bool xteaAvx2(std::uint8_t* data, std::size_t length, const std::uint32_t key[4])
{
	if(length % 8 != 0 || length < SHORTEST_VECTOR_STEP)
		return xteaScalar<DECRYPT>(data, length, key);
	const RoundKeys roundKeys(key);
	std::size_t offset = 0;
	// 248 bytes go as 128, 64, 32 and three single blocks. Each step at least halves what can
	// remain, so none after the loop needs repeating.
	for(; offset + 128 <= length; offset += 128)
		xteaEightBlockGroups<DECRYPT, 2>(data + offset, roundKeys);
	if(offset + 64 <= length)
	{
		xteaEightBlockGroups<DECRYPT, 1>(data + offset, roundKeys);
		offset += 64;
	}
	if(offset + 32 <= length)
	{
		xteaFourBlockGroups<DECRYPT, 1>(data + offset, roundKeys);
		offset += 32;
	}
	xteaSingleBlocks<DECRYPT>(data + offset, length - offset, roundKeys);
	return true;
}
}

bool xteaEncryptSse2(std::uint8_t* data, std::size_t length, const std::uint32_t key[4])
{
	return xteaSse2<false>(data, length, key);
}

bool xteaDecryptSse2(std::uint8_t* data, std::size_t length, const std::uint32_t key[4])
{
	return xteaSse2<true>(data, length, key);
}

// The processor is not checked here: the caller must know that it has AVX2 before calling, or an
// illegal instruction ends the program.
__attribute__((target("avx2"))) bool xteaEncryptAvx2(std::uint8_t* data, std::size_t length,
                                                      const std::uint32_t key[4])
{
	return xteaAvx2<false>(data, length, key);
}

__attribute__((target("avx2"))) bool xteaDecryptAvx2(std::uint8_t* data, std::size_t length,
                                                      const std::uint32_t key[4])
{
	return xteaAvx2<true>(data, length, key);
}

#endif
