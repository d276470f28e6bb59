/*
 * Times 500 copies of a frame's 1920 x 1080 x 4 = 8,294,400 bytes between two buffers and returns
 * the mean in seconds.
 */
#include "FullFrameCopy.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

double secondsPerFullFrameCopy()
{
	std::vector<std::uint32_t> source(size_t(FULL_FRAME_WIDTH) * FULL_FRAME_HEIGHT, 0x12345678);
	std::vector<std::uint32_t> destination(source.size());
	// This copy is not timed, so the first timed one finds both buffers already in use.
	std::memcpy(destination.data(), source.data(), source.size() * 4);
	const std::int32_t repeats = 500;
	auto start = std::chrono::steady_clock::now();
	for(std::int32_t i = 0; i < repeats; ++i)
	{
		std::memcpy(destination.data(), source.data(), source.size() * 4);
		// Without an escaping pointer an optimising build drops the copy of a buffer nobody reads.
		benchmark::DoNotOptimize(destination.data());
		// Makes the compiler treat memory as read and changed here, so each round's copy has to be
		// carried out.
		benchmark::ClobberMemory();
	}
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}
