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

namespace
{
// a and b over the bytes left after the vector steps (fewer than one step), one at a time.
std::uint32_t finishAdler32(std::uint32_t a, std::uint32_t b, const std::uint8_t* data, std::size_t length)
{
	for(std::size_t i = 0; i < length; ++i)
	{
		a += data[i];
		b += a;
	}
	return (b % MODULUS) << 16 | (a % MODULUS);
}

// The wide forms take two vectors of N bytes per step, whose bytes weigh 2N down to 1 in b. A signed
// byte multiplier holds no more than 127: the AVX2 form (N = 32) multiplies by the weights
// themselves, the AVX-512 form (N = 64) weighs each vector N down to 1 and adds N times the plain
// byte sums of the first vector.
// Over the steps of a chunk, b grows by the step length times the a before each step; that a is the
// a of the chunk's start plus the byte sums of the steps before, which earlierSums adds up. The lane
// sums stay below 2^32 within a chunk; the totals are taken in 64 bits.
struct WideChunk
{
	std::size_t m_vectorBytes;
	std::size_t m_steps;
	std::uint64_t m_byteSums;
	std::uint64_t m_earlierSums;
	std::uint64_t m_firstSums;
	std::uint64_t m_weighted;

	void addTo(std::uint32_t& a, std::uint32_t& b) const
	{
		const std::size_t stepBytes = 2 * m_vectorBytes;
		const std::uint64_t sumA = a + m_byteSums;
		const std::uint64_t sumB = b + std::uint64_t(a) * stepBytes * m_steps + stepBytes * m_earlierSums +
		                           m_vectorBytes * m_firstSums + m_weighted;
		a = std::uint32_t(sumA % MODULUS);
		b = std::uint32_t(sumB % MODULUS);
	}
};

// The steps of a chunk: as many whole steps as fit in CHUNK, or as the length holds.
std::size_t chunkSteps(std::size_t length, std::size_t stepBytes)
{
	const std::size_t most = CHUNK / stepBytes;
	return length / stepBytes < most ? length / stepBytes : most;
}

template <typename Lane, std::size_t COUNT>
std::uint64_t sumLanes(const Lane (&lanes)[COUNT])
{
	std::uint64_t sum = 0;
	for(Lane lane : lanes)
		sum += lane;
	return sum;
}

__attribute__((target("avx2"))) std::uint64_t sumLanes(__m256i vector)
{
	alignas(32) std::uint32_t lanes[8];
	_mm256_store_si256(reinterpret_cast<__m256i*>(lanes), vector);
	return sumLanes(lanes);
}

__attribute__((target("avx512f"))) std::uint64_t sumLanes(__m512i vector)
{
	alignas(64) std::uint32_t lanes[16];
	_mm512_store_si512(lanes, vector);
	return sumLanes(lanes);
}
}

__attribute__((target("avx2"))) std::uint32_t computeAdler32Avx2(const std::uint8_t* data, std::size_t length)
{
	const __m256i zero = _mm256_setzero_si256();
	const __m256i ones = _mm256_set1_epi16(1);
	// The byte pairs these multiply stay below 2^15, as the 16-bit sums must.
	const __m256i firstWeights = _mm256_setr_epi8(64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48,
		47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33);
	const __m256i secondWeights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
		15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
	std::uint32_t a = 1, b = 0;
	for(std::size_t steps; (steps = chunkSteps(length, 64)) > 0; length -= steps * 64)
	{
		__m256i byteSums = zero, earlierSums = zero, firstWeighted = zero, secondWeighted = zero;
		for(std::size_t step = 0; step < steps; ++step, data += 64)
		{
			const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
			const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
			earlierSums = _mm256_add_epi32(earlierSums, byteSums);
			byteSums =
				_mm256_add_epi32(byteSums, _mm256_add_epi32(_mm256_sad_epu8(first, zero), _mm256_sad_epu8(second, zero)));
			firstWeighted =
				_mm256_add_epi32(firstWeighted, _mm256_madd_epi16(_mm256_maddubs_epi16(first, firstWeights), ones));
			secondWeighted =
				_mm256_add_epi32(secondWeighted, _mm256_madd_epi16(_mm256_maddubs_epi16(second, secondWeights), ones));
		}
		WideChunk{32, steps, sumLanes(byteSums), sumLanes(earlierSums), 0,
			sumLanes(_mm256_add_epi32(firstWeighted, secondWeighted))}
			.addTo(a, b);
	}
	return finishAdler32(a, b, data, length);
}

// The multiply-add of bytes into 32-bit lanes (VNNI) does in one instruction what the AVX2 form
// does in three.
__attribute__((target("avx512bw,avx512vnni"))) std::uint32_t computeAdler32Avx512(const std::uint8_t* data,
	std::size_t length)
{
	const __m512i zero = _mm512_setzero_si512();
	const __m512i weights = _mm512_set_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
		22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49,
		50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64);
	std::uint32_t a = 1, b = 0;
	for(std::size_t steps; (steps = chunkSteps(length, 128)) > 0; length -= steps * 128)
	{
		__m512i byteSums = zero, earlierSums = zero, firstSums = zero, firstWeighted = zero, secondWeighted = zero;
		for(std::size_t step = 0; step < steps; ++step, data += 128)
		{
			const __m512i first = _mm512_loadu_si512(data);
			const __m512i second = _mm512_loadu_si512(data + 64);
			const __m512i firstSum = _mm512_sad_epu8(first, zero);
			earlierSums = _mm512_add_epi32(earlierSums, byteSums);
			byteSums = _mm512_add_epi32(byteSums, _mm512_add_epi32(firstSum, _mm512_sad_epu8(second, zero)));
			firstSums = _mm512_add_epi32(firstSums, firstSum);
			firstWeighted = _mm512_dpbusd_epi32(firstWeighted, first, weights);
			secondWeighted = _mm512_dpbusd_epi32(secondWeighted, second, weights);
		}
		WideChunk{64, steps, sumLanes(byteSums), sumLanes(earlierSums), sumLanes(firstSums),
			sumLanes(_mm512_add_epi32(firstWeighted, secondWeighted))}
			.addTo(a, b);
	}
	return finishAdler32(a, b, data, length);
}

#endif
