#include "foundation/Adler32.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
const std::uint32_t MODULUS = 65521;
// The most bytes after which b still fits in 32 bits before it is reduced.
const std::size_t CHUNK = 5552;
}

std::uint32_t computeAdler32Scalar(const std::uint8_t* data, std::size_t length)
{
	std::uint32_t a = 1, b = 0;
	while(length > 0)
	{
		const std::size_t chunk = length < CHUNK ? length : CHUNK;
		for(std::size_t i = 0; i < chunk; ++i)
		{
			a += data[i];
			b += a;
		}
		a %= MODULUS;
		b %= MODULUS;
		data += chunk;
		length -= chunk;
	}
	return b << 16 | a;
}

#if defined(__x86_64__)

namespace
{
std::uint32_t sumLanes(__m128i lanes)
{
	lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)));
	lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(2, 3, 0, 1)));
	return std::uint32_t(_mm_cvtsi128_si32(lanes));
}
}

std::uint32_t computeAdler32Sse2(const std::uint8_t* data, std::size_t length)
{
	const __m128i zero = _mm_setzero_si128();
	const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
	const __m128i secondWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
	std::uint32_t a = 1, b = 0;
	while(length > 0)
	{
		const std::size_t chunk = length < CHUNK ? length : CHUNK;
		const std::size_t steps = chunk / 16;
		// Over the steps of a chunk, b grows by 16 times the a before each step; that a is the a of the
		// chunk's start plus the byte sums of the steps before, which earlierSums adds up. The lane sums
		// stay below 2^32 within a chunk; the totals are taken in 64 bits.
		__m128i byteSums = zero, earlierSums = zero, firstWeighted = zero, secondWeighted = zero;
		for(std::size_t step = 0; step < steps; ++step)
		{
			const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * step));
			earlierSums = _mm_add_epi32(earlierSums, byteSums);
			byteSums = _mm_add_epi32(byteSums, _mm_sad_epu8(bytes, zero));
			firstWeighted = _mm_add_epi32(firstWeighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), firstWeights));
			secondWeighted =
			    _mm_add_epi32(secondWeighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), secondWeights));
		}
		std::uint64_t sumA = a + std::uint64_t(sumLanes(byteSums));
		std::uint64_t sumB = b + std::uint64_t(a) * 16 * steps + 16 * std::uint64_t(sumLanes(earlierSums)) +
		                     sumLanes(_mm_add_epi32(firstWeighted, secondWeighted));
		for(std::size_t i = 16 * steps; i < chunk; ++i)
		{
			sumA += data[i];
			sumB += sumA;
		}
		a = std::uint32_t(sumA % MODULUS);
		b = std::uint32_t(sumB % MODULUS);
		data += chunk;
		length -= chunk;
	}
	return b << 16 | a;
}

#endif
