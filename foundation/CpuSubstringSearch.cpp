#include "foundation/CpuSubstringSearch.h"

#include "foundation/NumberHelpers.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
// Whether count bytes are equal. Candidates are frequent in text (think of '<' and '>' in a page), and
// most fail within the first word, so this stays inline rather than calling memcmp.
bool bytesEqual(const char* a, const char* b, std::size_t count)
{
	for(; count >= 8; count -= 8, a += 8, b += 8)
	{
		std::uint64_t wordA, wordB;
		std::memcpy(&wordA, a, 8);
		std::memcpy(&wordB, b, 8);
		if(wordA != wordB)
			return false;
	}
	for(; count > 0; --count, ++a, ++b)
		if(*a != *b)
			return false;
	return true;
}

// The candidates of the block at blockStart, one bit per offset, confirmed lowest first. The first
// and last byte already match, so only the bytes between them are compared.
std::int64_t confirmCandidates(std::uint32_t candidates, const char* haystack, std::size_t blockStart,
                               const char* needle, std::size_t needleLength)
{
	for(; candidates != 0; candidates &= candidates - 1)
	{
		const std::size_t offset = blockStart + lowestSetBit(candidates);
		if(bytesEqual(haystack + offset + 1, needle + 1, needleLength - 2))
			return std::int64_t(offset);
	}
	return -1;
}

// The offsets from `from` up to `end` (exclusive) that remain after the last full block, one at a
// time, so that no block reaches past the end of the haystack.
std::int64_t findInRemainder(const char* haystack, std::size_t from, std::size_t end, const char* needle,
                             std::size_t needleLength)
{
	for(std::size_t offset = from; offset < end; ++offset)
		if(haystack[offset] == needle[0] && haystack[offset + needleLength - 1] == needle[needleLength - 1] &&
		   bytesEqual(haystack + offset + 1, needle + 1, needleLength - 2))
			return std::int64_t(offset);
	return -1;
}

// The block variants need a needle of two bytes or more (first and last byte differ in position);
// shorter needles and needles longer than the haystack take the plain path.
bool needsPlainSearch(std::size_t haystackLength, std::size_t needleLength)
{
	return needleLength < 2 || needleLength > haystackLength;
}

std::uint64_t loadWordLittleEndian(const char* bytes)
{
	std::uint64_t word;
	std::memcpy(&word, bytes, sizeof(word));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
	word = __builtin_bswap64(word);
#endif
	return word;
}
}

std::int64_t findSubstringPlain(const char* haystack, std::size_t haystackLength, const char* needle,
                                std::size_t needleLength)
{
	if(needleLength == 0)
		return 0;
	if(needleLength > haystackLength)
		return -1;
	for(std::size_t offset = 0; offset + needleLength <= haystackLength; ++offset)
		if(std::memcmp(haystack + offset, needle, needleLength) == 0)
			return std::int64_t(offset);
	return -1;
}

std::int64_t findSubstringSwar(const char* haystack, std::size_t haystackLength, const char* needle,
                               std::size_t needleLength)
{
	if(needsPlainSearch(haystackLength, needleLength))
		return findSubstringPlain(haystack, haystackLength, needle, needleLength);
	const std::size_t offsets = haystackLength - needleLength + 1;
	const std::uint64_t first = 0x0101010101010101ull * std::uint8_t(needle[0]);
	const std::uint64_t last = 0x0101010101010101ull * std::uint8_t(needle[needleLength - 1]);
	std::size_t block = 0;
	for(; block + 8 <= offsets; block += 8)
	{
		const std::uint64_t x = ~((loadWordLittleEndian(haystack + block) ^ first) |
		                          (loadWordLittleEndian(haystack + block + needleLength - 1) ^ last));
		const std::uint64_t candidates =
		    x & 0x8080808080808080ull & ((x & 0x7F7F7F7F7F7F7F7Full) + 0x0101010101010101ull);
		if(candidates == 0)
			continue;
		// Gathers bit 7 of each byte into one bit per offset (byte i to bit i): the multiplier's
		// partial products never overlap below the top byte, so no carry disturbs it.
		const std::uint32_t mask = std::uint32_t(((candidates >> 7) * 0x0102040810204080ull) >> 56);
		const std::int64_t found = confirmCandidates(mask, haystack, block, needle, needleLength);
		if(found >= 0)
			return found;
	}
	return findInRemainder(haystack, block, offsets, needle, needleLength);
}

#if defined(__x86_64__)

std::int64_t findSubstringSse2(const char* haystack, std::size_t haystackLength, const char* needle,
                               std::size_t needleLength)
{
	if(needsPlainSearch(haystackLength, needleLength))
		return findSubstringPlain(haystack, haystackLength, needle, needleLength);
	const std::size_t offsets = haystackLength - needleLength + 1;
	const __m128i first = _mm_set1_epi8(needle[0]);
	const __m128i last = _mm_set1_epi8(needle[needleLength - 1]);
	std::size_t block = 0;
	for(; block + 16 <= offsets; block += 16)
	{
		const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + block));
		const __m128i atLast =
		    _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + block + needleLength - 1));
		const std::uint32_t mask = std::uint32_t(
		    _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(atFirst, first), _mm_cmpeq_epi8(atLast, last))));
		if(mask == 0)
			continue;
		const std::int64_t found = confirmCandidates(mask, haystack, block, needle, needleLength);
		if(found >= 0)
			return found;
	}
	return findInRemainder(haystack, block, offsets, needle, needleLength);
}

__attribute__((target("avx2"))) std::int64_t findSubstringAvx2(const char* haystack, std::size_t haystackLength,
                                                               const char* needle, std::size_t needleLength)
{
	if(needsPlainSearch(haystackLength, needleLength))
		return findSubstringPlain(haystack, haystackLength, needle, needleLength);
	const std::size_t offsets = haystackLength - needleLength + 1;
	const __m256i first = _mm256_set1_epi8(needle[0]);
	const __m256i last = _mm256_set1_epi8(needle[needleLength - 1]);
	std::size_t block = 0;
	for(; block + 32 <= offsets; block += 32)
	{
		const __m256i atFirst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(haystack + block));
		const __m256i atLast =
		    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(haystack + block + needleLength - 1));
		const std::uint32_t mask = std::uint32_t(_mm256_movemask_epi8(
		    _mm256_and_si256(_mm256_cmpeq_epi8(atFirst, first), _mm256_cmpeq_epi8(atLast, last))));
		if(mask == 0)
			continue;
		const std::int64_t found = confirmCandidates(mask, haystack, block, needle, needleLength);
		if(found >= 0)
			return found;
	}
	return findInRemainder(haystack, block, offsets, needle, needleLength);
}

#endif
