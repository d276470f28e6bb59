#pragma once

#include <cstddef>
#include <cstdint>

// Every variant gives the smallest offset at which the needle occurs in the haystack, or -1 when it
// does not occur. An empty needle occurs at offset 0. No variant reads a byte outside the haystack or
// the needle.
typedef std::int64_t (*FindSubstringFunction)(const char* haystack, std::size_t haystackLength, const char* needle,
                                              std::size_t needleLength);

// The reference every other variant must agree with: a full comparison at every offset.
std::int64_t findSubstringPlain(const char* haystack, std::size_t haystackLength, const char* needle,
                                std::size_t needleLength);

// The fast variants test a block of offsets at once on the needle's first and last byte and confirm
// the candidates with a full comparison: 8 offsets per 64-bit word, 16 per SSE2 and 32 per AVX2 vector.
std::int64_t findSubstringSwar(const char* haystack, std::size_t haystackLength, const char* needle,
                               std::size_t needleLength);
#if defined(__x86_64__)
std::int64_t findSubstringSse2(const char* haystack, std::size_t haystackLength, const char* needle,
                               std::size_t needleLength);
// Needs AVX2.
std::int64_t findSubstringAvx2(const char* haystack, std::size_t haystackLength, const char* needle,
                               std::size_t needleLength);
#endif
