#include "CpuVariants.h"
#include "support/GuardedBuffer.h"

#include <random>
#include <vector>
#include <zlib.h>

namespace
{
std::uint32_t zlibAdler32(const std::vector<std::uint8_t>& bytes)
{
	return std::uint32_t(adler32(adler32(0, nullptr, 0), bytes.data(), uInt(bytes.size())));
}
}

// Lengths around every step and chunk edge: short ranges, the 16-, 64- and 128-byte steps, the 5552-byte
// chunks and the 5504-byte chunks of whole wide steps (once and twice) and a mebibyte. All-0xFF
// bytes give the largest sums, where an overflow would show.
TEST(Adler32, EveryVariantAgreesWithZlib)
{
	std::vector<std::size_t> lengths;
	for(std::size_t length = 0; length <= 140; ++length)
		lengths.push_back(length);
	for(std::size_t edge : {5504, 5552, 2 * 5504, 2 * 5552})
		for(std::size_t length = edge - 17; length <= edge + 17; ++length)
			lengths.push_back(length);
	lengths.push_back(1 << 20);
	std::mt19937 random(1051);
	GuardedBuffer buffer((1 << 20) + 64);
	for(const char* variant : ADLER32_VARIANTS)
	{
		if(!useCpuVariant(variant))
			continue;
		for(std::size_t length : lengths)
			for(bool saturated : {false, true})
			{
				std::vector<std::uint8_t> bytes(length, 0xFF);
				if(!saturated)
					for(std::uint8_t& byte : bytes)
						byte = std::uint8_t(random());
				// Right before the unreadable page, at an odd address most of the time.
				const std::uint8_t* data = buffer.place(bytes.data(), length);
				ASSERT_EQ(g_cpuDispatch.computeAdler32(data, length), zlibAdler32(bytes))
				    << variant << " length " << length << (saturated ? " of 0xFF" : " random");
			}
	}
}

// The chunk length is the most bytes for which b cannot overflow 32 bits even when a and b both
// start at 65520. This prefix of one chunk brings them there (a sum of 65519 bytes, placed so that
// the weighted sum lands on 65520 too); a chunk of 0xFF bytes then takes b to its largest value.
TEST(Adler32, EveryVariantSurvivesTheLargestSumsAtAChunkEdge)
{
	std::vector<std::uint8_t> bytes(5552, 0);
	bytes[4725] = 239;
	for(std::size_t i = 5261; i < 5517; ++i)
		bytes[i] = 255;
	ASSERT_EQ(zlibAdler32(bytes), 0xFFF0FFF0u);
	bytes.resize(3 * 5552 + 5, 0xFF);
	for(const char* variant : ADLER32_VARIANTS)
	{
		if(!useCpuVariant(variant))
			continue;
		EXPECT_EQ(g_cpuDispatch.computeAdler32(bytes.data(), bytes.size()), zlibAdler32(bytes)) << variant;
	}
}
