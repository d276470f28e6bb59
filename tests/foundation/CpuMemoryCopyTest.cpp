#include "CpuVariants.h"
#include "support/GuardedBuffer.h"

#include <random>
#include <vector>

namespace
{
// The destination buffer's own start is 16-byte aligned (the allocator's guarantee), and so is this margin.
const std::size_t MARGIN = 80;

std::vector<std::uint8_t> randomBytes(std::size_t length, std::mt19937& random)
{
	std::vector<std::uint8_t> bytes(length);
	for(std::uint8_t& byte : bytes)
		byte = std::uint8_t(random());
	return bytes;
}

// Copies source into a canary-filled buffer at the given offset; true when exactly the destination
// range changed and holds the source.
bool copiesExactly(const std::uint8_t* source, const std::vector<std::uint8_t>& expected,
                   std::size_t destinationOffset)
{
	std::vector<std::uint8_t> destination(MARGIN + expected.size() + MARGIN, GuardedBuffer::CANARY);
	const std::size_t start = MARGIN + destinationOffset;
	g_cpuDispatch.copyMemory(destination.data() + start, source, expected.size());
	for(std::size_t i = 0; i < destination.size(); ++i)
	{
		const bool inside = i >= start && i < start + expected.size();
		if(destination[i] != (inside ? expected[i - start] : GuardedBuffer::CANARY))
			return false;
	}
	return true;
}
}

// Every destination alignment (with canaries on both sides) and every source alignment, across the
// threshold of the streaming copies and the 64-byte block edges. With no slack the source ends at an
// unreadable page, which catches a read past its end.
TEST(CopyMemory, EveryVariantCopiesExactlyTheRangeAtEveryAlignment)
{
	std::vector<std::size_t> lengths;
	for(std::size_t length = 0; length <= 300; ++length)
		if(length < 20 || (length >= 120 && length <= 200) || length % 16 < 2)
			lengths.push_back(length);
	lengths.push_back(4096 + 13);
	std::mt19937 random(105);
	GuardedBuffer sourceBuffer(8192);
	for(const char* variant : COPY_VARIANTS)
	{
		if(!useCpuVariant(variant))
			continue;
		for(std::size_t length : lengths)
		{
			const std::vector<std::uint8_t> bytes = randomBytes(length, random);
			for(std::size_t slack = 0; slack < 16; ++slack)
			{
				const std::uint8_t* source = sourceBuffer.place(bytes.data(), length, slack);
				for(std::size_t destinationOffset = 0; destinationOffset < 16; ++destinationOffset)
					ASSERT_TRUE(copiesExactly(source, bytes, destinationOffset))
					    << variant << " length " << length << " source slack " << slack << " destination offset "
					    << destinationOffset;
			}
		}
	}
}

TEST(CopyMemory, EveryVariantCopiesAMebibyteToAnOddAddress)
{
	std::mt19937 random(1105);
	const std::vector<std::uint8_t> bytes = randomBytes(1 << 20, random);
	const std::vector<std::uint8_t> expected(bytes.begin() + 3, bytes.end());
	for(const char* variant : COPY_VARIANTS)
	{
		if(!useCpuVariant(variant))
			continue;
		EXPECT_TRUE(copiesExactly(bytes.data() + 3, expected, 5)) << variant;
	}
}
