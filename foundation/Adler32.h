#pragma once

#include <cstddef>
#include <cstdint>

// The Adler-32 checksum (RFC 1950) of a byte range, starting from 1; a length of 0 gives 1. Every
// variant gives the same value.
typedef std::uint32_t (*ComputeAdler32Function)(const std::uint8_t* data, std::size_t length);

// One byte at a time: the reference.
std::uint32_t computeAdler32Scalar(const std::uint8_t* data, std::size_t length);

#if defined(__x86_64__)
// 16 bytes per step.
std::uint32_t computeAdler32Sse2(const std::uint8_t* data, std::size_t length);
// 64 bytes per step.
std::uint32_t computeAdler32Avx2(const std::uint8_t* data, std::size_t length);
// 128 bytes per step; needs AVX-512BW and AVX-512 VNNI.
std::uint32_t computeAdler32Avx512(const std::uint8_t* data, std::size_t length);
#endif
