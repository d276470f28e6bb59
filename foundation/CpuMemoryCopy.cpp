#include "foundation/CpuMemoryCopy.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

void copyMemoryPlain(void* destination, const void* source, std::size_t length)
{
	std::memcpy(destination, source, length);
}

#if defined(__x86_64__)

namespace
{
const std::size_t STREAMING_THRESHOLD = 128;
const std::size_t BLOCK = 64;

// Copies the first 16 bytes unaligned and moves all three on to the destination's next 16-byte
// boundary; the bytes between are copied again later with the same values.
void alignDestination(std::uint8_t*& destination, const std::uint8_t*& source, std::size_t& length)
{
	const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(destination) & 15;
	if(misalignment == 0)
		return;
	_mm_storeu_ps(reinterpret_cast<float*>(destination), _mm_loadu_ps(reinterpret_cast<const float*>(source)));
	const std::size_t advance = 16 - misalignment;
	destination += advance;
	source += advance;
	length -= advance;
}

// Whole 64-byte blocks from any source to an aligned destination. Only SSE instructions: the bytes
// travel in float registers, which moves do not alter.
void streamBlocks(std::uint8_t*& destination, const std::uint8_t*& source, std::size_t& length)
{
	_mm_prefetch(reinterpret_cast<const char*>(source), _MM_HINT_NTA);
	for(; length >= BLOCK; length -= BLOCK, destination += BLOCK, source += BLOCK)
	{
		const float* from = reinterpret_cast<const float*>(source);
		const __m128 a = _mm_loadu_ps(from);
		const __m128 b = _mm_loadu_ps(from + 4);
		const __m128 c = _mm_loadu_ps(from + 8);
		const __m128 d = _mm_loadu_ps(from + 12);
		_mm_prefetch(reinterpret_cast<const char*>(source + BLOCK), _MM_HINT_NTA);
		float* to = reinterpret_cast<float*>(destination);
		_mm_stream_ps(to, a);
		_mm_stream_ps(to + 4, b);
		_mm_stream_ps(to + 8, c);
		_mm_stream_ps(to + 12, d);
	}
}

__attribute__((target("sse4.1"))) void streamBlocksAlignedSource(std::uint8_t*& destination,
                                                                 const std::uint8_t*& source, std::size_t& length)
{
	for(; length >= BLOCK; length -= BLOCK, destination += BLOCK, source += BLOCK)
	{
		// The intrinsic's parameter lacks const although the instruction only reads.
		__m128i* from = const_cast<__m128i*>(reinterpret_cast<const __m128i*>(source));
		const __m128i a = _mm_stream_load_si128(from);
		const __m128i b = _mm_stream_load_si128(from + 1);
		const __m128i c = _mm_stream_load_si128(from + 2);
		const __m128i d = _mm_stream_load_si128(from + 3);
		__m128i* to = reinterpret_cast<__m128i*>(destination);
		_mm_stream_si128(to, a);
		_mm_stream_si128(to + 1, b);
		_mm_stream_si128(to + 2, c);
		_mm_stream_si128(to + 3, d);
	}
}

// Orders the streaming stores before anything that follows, then copies what is left of the last block.
void finishCopy(std::uint8_t* destination, const std::uint8_t* source, std::size_t length)
{
	_mm_sfence();
	std::memcpy(destination, source, length);
}
}

void copyMemorySse(void* destination, const void* source, std::size_t length)
{
	if(length <= STREAMING_THRESHOLD)
	{
		std::memcpy(destination, source, length);
		return;
	}
	std::uint8_t* to = static_cast<std::uint8_t*>(destination);
	const std::uint8_t* from = static_cast<const std::uint8_t*>(source);
	alignDestination(to, from, length);
	streamBlocks(to, from, length);
	finishCopy(to, from, length);
}

__attribute__((target("sse4.1"))) void copyMemorySse41(void* destination, const void* source, std::size_t length)
{
	if(length <= STREAMING_THRESHOLD)
	{
		std::memcpy(destination, source, length);
		return;
	}
	std::uint8_t* to = static_cast<std::uint8_t*>(destination);
	const std::uint8_t* from = static_cast<const std::uint8_t*>(source);
	alignDestination(to, from, length);
	if((reinterpret_cast<std::uintptr_t>(from) & 15) == 0)
		streamBlocksAlignedSource(to, from, length);
	else
		streamBlocks(to, from, length);
	finishCopy(to, from, length);
}

#endif
