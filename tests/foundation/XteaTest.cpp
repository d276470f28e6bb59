#include "CpuVariants.h"
#include "support/GuardedBuffer.h"

#include <random>
#include <vector>

namespace
{
// The published vector for key 00 01 .. 0F, plaintext "ABCDEFGH" and 32 cycles is 497DF3D0 72612CB5
// in big-endian words. Here the key words are native u32 values and the halves are little-endian,
// so the same words appear with their bytes reversed.
const std::uint32_t KNOWN_KEY[4] = {0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F};
const std::uint8_t KNOWN_PLAIN[8] = {0x44, 0x43, 0x42, 0x41, 0x48, 0x47, 0x46, 0x45};
const std::uint8_t KNOWN_CIPHER[8] = {0xD0, 0xF3, 0x7D, 0x49, 0xB5, 0x2C, 0x61, 0x72};

std::vector<std::uint8_t> repeatedBlock(const std::uint8_t block[8], std::size_t count)
{
	std::vector<std::uint8_t> bytes;
	for(std::size_t i = 0; i < count; ++i)
		bytes.insert(bytes.end(), block, block + 8);
	return bytes;
}
}

// 31 blocks pass through every step size of every variant (16, 8 and 4 blocks, then singles); with
// no chaining each block must come out as the published one.
TEST(Xtea, EveryVariantMatchesThePublishedVector)
{
	const std::vector<std::uint8_t> plain = repeatedBlock(KNOWN_PLAIN, 31);
	const std::vector<std::uint8_t> cipher = repeatedBlock(KNOWN_CIPHER, 31);
	for(const auto& variant : XTEA_VARIANTS)
	{
		if(!useCpuVariant(variant[0]) || !useCpuVariant(variant[1]))
			continue;
		std::vector<std::uint8_t> data = plain;
		EXPECT_TRUE(g_cpuDispatch.xteaEncrypt(data.data(), data.size(), KNOWN_KEY));
		EXPECT_EQ(data, cipher) << variant[0];
		EXPECT_TRUE(g_cpuDispatch.xteaDecrypt(data.data(), data.size(), KNOWN_KEY));
		EXPECT_EQ(data, plain) << variant[1];
	}
}

// Every count of blocks from 0 to 40 covers every combination of step sizes; the data sits at odd
// addresses and, with no slack, right before an unreadable page, and the bytes after it must stay.
TEST(Xtea, EveryVariantAgreesWithScalarAtEveryLengthAndAlignment)
{
	std::mt19937 random(1050);
	GuardedBuffer buffer(8192);
	for(const auto& variant : XTEA_VARIANTS)
	{
		if(!useCpuVariant(variant[0]) || !useCpuVariant(variant[1]))
			continue;
		for(std::size_t blocks = 0; blocks <= 40; ++blocks)
			for(std::size_t slack : {0, 1, 3, 4, 7, 13})
			{
				std::vector<std::uint8_t> plain(8 * blocks);
				for(std::uint8_t& byte : plain)
					byte = std::uint8_t(random());
				const std::uint32_t key[4] = {std::uint32_t(random()), std::uint32_t(random()), std::uint32_t(random()),
				                              std::uint32_t(random())};
				std::vector<std::uint8_t> expected = plain;
				ASSERT_TRUE(xteaEncryptScalar(expected.data(), expected.size(), key));
				std::uint8_t* data = buffer.place(plain.data(), plain.size(), slack);
				ASSERT_TRUE(g_cpuDispatch.xteaEncrypt(data, plain.size(), key));
				ASSERT_TRUE(std::equal(expected.begin(), expected.end(), data))
				    << variant[0] << " blocks " << blocks << " slack " << slack;
				ASSERT_TRUE(g_cpuDispatch.xteaDecrypt(data, plain.size(), key));
				ASSERT_TRUE(std::equal(plain.begin(), plain.end(), data))
				    << variant[1] << " blocks " << blocks << " slack " << slack;
				ASSERT_TRUE(buffer.slackIntact()) << variant[0] << " blocks " << blocks << " slack " << slack;
			}
	}
}

TEST(Xtea, EveryVariantAgreesWithScalarOn64KiB)
{
	std::mt19937 random(10500);
	std::vector<std::uint8_t> plain(65536 + 1);
	for(std::uint8_t& byte : plain)
		byte = std::uint8_t(random());
	const std::uint32_t key[4] = {0xDEADBEEF, 0x01234567, 0x89ABCDEF, 0xFEDCBA98};
	std::vector<std::uint8_t> expected(plain.begin() + 1, plain.end());
	ASSERT_TRUE(xteaDecryptScalar(expected.data(), expected.size(), key));
	for(const auto& variant : XTEA_VARIANTS)
	{
		if(!useCpuVariant(variant[1]))
			continue;
		std::vector<std::uint8_t> data = plain;
		ASSERT_TRUE(g_cpuDispatch.xteaDecrypt(data.data() + 1, expected.size(), key));
		EXPECT_TRUE(std::equal(expected.begin(), expected.end(), data.begin() + 1)) << variant[1];
	}
}

TEST(Xtea, LengthsNotAMultipleOfEightAreRefusedAndLeaveTheData)
{
	std::vector<std::uint8_t> original(300);
	for(std::size_t i = 0; i < original.size(); ++i)
		original[i] = std::uint8_t(i * 7);
	for(const auto& variant : XTEA_VARIANTS)
	{
		if(!useCpuVariant(variant[0]) || !useCpuVariant(variant[1]))
			continue;
		for(std::size_t length : {1, 4, 7, 9, 15, 33, 63, 65, 127, 129, 255, 300})
		{
			std::vector<std::uint8_t> data = original;
			EXPECT_FALSE(g_cpuDispatch.xteaEncrypt(data.data(), length, KNOWN_KEY)) << variant[0] << " " << length;
			EXPECT_FALSE(g_cpuDispatch.xteaDecrypt(data.data(), length, KNOWN_KEY)) << variant[1] << " " << length;
			EXPECT_EQ(data, original) << variant[0] << " " << length;
		}
	}
}
