#include "net/RsaKey.h"

#include "gui/GUI_Console.h"
#include "foundation/DeploymentSettings.h"
#include "net/BigInt.h"
#include "net/NetworkMessage.h"
#include "support/LogCapture.h"
#include "support/TestRsaKey.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
std::vector<std::uint32_t> parse(const char* text, std::uint32_t radix)
{
	std::vector<std::uint32_t> number(BIG_INT_WORDS);
	bigIntFromText(text, radix, number.data());
	return number;
}

std::vector<std::uint32_t> small(std::uint64_t value, std::uint64_t high = 0)
{
	std::vector<std::uint32_t> number(BIG_INT_WORDS);
	number[0] = std::uint32_t(value);
	number[1] = std::uint32_t(value >> 32);
	number[2] = std::uint32_t(high);
	number[3] = std::uint32_t(high >> 32);
	return number;
}

// The remainder the slow way, one bit of a at a time: shift it into r and subtract n whenever it fits.
std::vector<std::uint32_t> bitwiseRemainder(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& n)
{
	std::size_t words = n.size();
	while(words > 1 && n[words - 1] == 0)
		--words;
	// r stays below 2n, so one word more than n is enough.
	std::vector<std::uint32_t> r(words + 1);
	auto atLeastN = [&] {
		for(std::size_t i = r.size(); i-- > 0;)
		{
			const std::uint32_t word = i < words ? n[i] : 0;
			if(r[i] != word)
				return r[i] > word;
		}
		return true;
	};
	for(int bit = BIG_INT_WIDE_WORDS * 32 - 1; bit >= 0; --bit)
	{
		for(std::size_t i = r.size() - 1; i > 0; --i)
			r[i] = r[i] << 1 | r[i - 1] >> 31;
		r[0] = r[0] << 1 | (a[std::size_t(bit / 32)] >> (bit % 32) & 1);
		if(!atLeastN())
			continue;
		std::int64_t borrow = 0;
		for(std::size_t i = 0; i < r.size(); ++i)
		{
			const std::int64_t difference = std::int64_t(r[i]) - (i < words ? n[i] : 0) - borrow;
			r[i] = std::uint32_t(difference);
			borrow = difference < 0;
		}
	}
	r.resize(BIG_INT_WIDE_WORDS);
	return r;
}

// A 128-byte block in the login packets' form: a zero byte, the content, 0xFF padding.
std::vector<std::uint8_t> block(const std::vector<std::uint8_t>& content)
{
	std::vector<std::uint8_t> bytes(128, 0xFF);
	bytes[0] = 0;
	std::copy(content.begin(), content.end(), bytes.begin() + 1);
	return bytes;
}
}

TEST(BigInt, TextStopsAtTheFirstCharacterOutsideTheRadix)
{
	EXPECT_EQ(parse("12ab", 10), small(12));
	EXPECT_EQ(parse("12ab", 16), small(4779));
	EXPECT_EQ(parse("0x10", 16), small(16));
	EXPECT_EQ(parse("g12", 16), small(0));
	EXPECT_EQ(parse("", 10), small(0));
	EXPECT_EQ(parse("18446744073709551617", 10), small(1, 1));
}

TEST(BigInt, PowerModuloSmallModuli)
{
	struct Case
	{
		std::vector<std::uint32_t> m_modulus;
		std::vector<std::uint32_t> m_expected;
	};
	// 2^65537 mod n, worked out apart.
	const Case cases[] = {
		{small(14385046647050864919ull), small(0xa541354c3b525937ull)},
		{small(0x1234567, 0x8000000000000000ull), small(0x7ce1845269c00f8bull, 0x7ff364ec3b3019ebull)},
	};
	const std::vector<std::uint32_t> two = small(2);
	for(const Case& test : cases)
	{
		std::vector<std::uint32_t> result(BIG_INT_WORDS);
		bigIntModPow(two.data(), 65537, test.m_modulus.data(), result.data());
		EXPECT_EQ(result, test.m_expected);
	}
}

// Long division in words estimates each quotient word and must correct the estimates that are too
// large: divisors whose top word is just above or below a power of two, dividends of all-ones words
// and the textbook case that needs the add-back step, besides random numbers of every length.
TEST(BigInt, RemaindersAgreeWithBitByBitDivision)
{
	using Number = std::vector<std::uint32_t>;
	std::vector<std::pair<Number, Number>> cases;
	Number addBackA(BIG_INT_WIDE_WORDS), addBackN(BIG_INT_WIDE_WORDS);
	addBackA[2] = 0x80000000;
	addBackA[3] = 0x7FFFFFFF;
	addBackN[0] = 1;
	addBackN[2] = 0x80000000;
	cases.emplace_back(addBackA, addBackN);
	std::mt19937 random(1234);
	const std::uint32_t specialWords[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
	auto word = [&](bool special) { return special ? specialWords[random() % 5] : std::uint32_t(random()); };
	for(const int nWords : {1, 2, 3, 17, 31, 32, 33, 64})
		for(int round = 0; round < 12; ++round)
		{
			const bool special = round % 2 == 1;
			Number a(BIG_INT_WIDE_WORDS), n(BIG_INT_WIDE_WORDS);
			const int aWords = round % 5 == 0 ? nWords : BIG_INT_WIDE_WORDS - round % 3;
			for(int i = 0; i < aWords; ++i)
				a[std::size_t(i)] = word(special);
			for(int i = 0; i < nWords; ++i)
				n[std::size_t(i)] = word(special);
			if(n[std::size_t(nWords - 1)] == 0)
				n[std::size_t(nWords - 1)] = round % 4 == 0 ? 1 : 0x80000000;
			cases.emplace_back(a, n);
		}
	for(const auto& [a, n] : cases)
	{
		Number remainder = a;
		bigIntMod(remainder.data(), n.data());
		ASSERT_EQ(remainder, bitwiseRemainder(a, n)) << ::testing::PrintToString(a) << " mod "
													 << ::testing::PrintToString(n);
	}
	// A zero divisor leaves the number as it is.
	Number a = cases.back().first;
	bigIntMod(a.data(), Number(BIG_INT_WIDE_WORDS).data());
	EXPECT_EQ(a, cases.back().first);
}

TEST(RsaKey, ABlockDecryptsWithTheTestKeyToTheSameBytes)
{
	const RsaKey key;
	std::vector<std::vector<std::uint8_t>> blocks = {
		block({0x01, 0x02, 0x03, 'a', 'c', 'c', 'o', 'u', 'n', 't'}),
		block({}),
		std::vector<std::uint8_t>(128, 0),
	};
	// A number just below 2^1016: its encryption may well begin with zero bytes.
	blocks.push_back(std::vector<std::uint8_t>(128, 0xFF));
	blocks.back()[0] = 0;
	for(std::uint8_t i = 0; i < 16; ++i)
		blocks.push_back(block({i}));
	for(const std::vector<std::uint8_t>& plain : blocks)
	{
		std::vector<std::uint8_t> cipher = plain;
		key.encrypt(cipher.data());
		if(plain != std::vector<std::uint8_t>(128, 0))
		{
			EXPECT_NE(cipher, plain);
		}
		EXPECT_EQ(decryptWithTestKey(cipher.data()), plain);
	}
}

TEST(RsaKey, AResultWithLeadingZeroBytesStaysOneHundredTwentyEightBytes)
{
	const RsaKey key;
	std::vector<std::uint8_t> plain = block({0x42});
	std::vector<std::uint8_t> cipher = plain;
	key.encrypt(cipher.data());
	// About one block in 256 encrypts to a number with a leading zero byte, which must still be written.
	for(std::uint32_t seed = 0; seed < 4096 && cipher[0] != 0; ++seed)
	{
		plain = block({std::uint8_t(seed), std::uint8_t(seed >> 8)});
		cipher = plain;
		key.encrypt(cipher.data());
	}
	ASSERT_EQ(cipher[0], 0);
	EXPECT_EQ(decryptWithTestKey(cipher.data()), plain);
}

TEST(RsaKey, FinishedBlocksArePaddedAndContentBeyondTheBlockIsRefused)
{
	const RsaKey key;
	for(std::size_t content : {std::size_t(0), std::size_t(100), std::size_t(127), std::size_t(128), std::size_t(129)})
	{
		auto message = std::make_unique<NetworkMessage>(2);
		message->addU8(0x0A);
		const std::uint32_t start = message->getOffset();
		message->addU8(0);
		message->addPaddingBytes(std::uint16_t(content), 0x41);
		const bool fits = content + 1 <= RsaKey::BLOCK_SIZE;
		EXPECT_EQ(key.finishBlock(*message, start), fits) << content;
		if(!fits)
			continue;
		EXPECT_EQ(message->getOffset(), start + RsaKey::BLOCK_SIZE);
		std::vector<std::uint8_t> expected(128, 0xFF);
		expected[0] = 0;
		std::fill(expected.begin() + 1, expected.begin() + 1 + std::ptrdiff_t(content), 0x41);
		EXPECT_EQ(decryptWithTestKey(message->getBuffer() + start), expected) << content;
	}
}

TEST(RsaKey, OnlyOddModuliOfExactlyTenHundredTwentyFourBitsAreTaken)
{
	const std::string builtIn = DEFAULT_RSA_MODULUS;
	// 2^1023 + 1 (308 digits) and 2^1024 - 1 (309 digits): odd, exactly 1024 bits.
	const std::string smallest =
		"8988465674311579538646525953945123668089884894711532863671504057886633790275048156635423866120376801"
		"0560056939935696678829394884407208311246423715319737062188883946712432742638151109800623047059726541"
		"4760425028844190753411712314407369565552704136185816752553422931491199736229692398581524176781648121"
		"12068609";
	const std::string largest =
		"1797693134862315907729305190789024733617976978942306572734300811577326758055009631327084773224075360"
		"2112011387987139335765878976881441662249284743063947412437776789342486548527630221960124609411945308"
		"2952085005768838150682342462881473913110540827237163350510684586298239947245938479716304835356329624"
		"224137215";
	// 2^1023 - 1 (308 digits, 1023 bits) and 2^1024 + 1 (309 digits, 1025 bits).
	const std::string tooShort =
		"8988465674311579538646525953945123668089884894711532863671504057886633790275048156635423866120376801"
		"0560056939935696678829394884407208311246423715319737062188883946712432742638151109800623047059726541"
		"4760425028844190753411712314407369565552704136185816752553422931491199736229692398581524176781648121"
		"12068607";
	const std::string tooLong =
		"1797693134862315907729305190789024733617976978942306572734300811577326758055009631327084773224075360"
		"2112011387987139335765878976881441662249284743063947412437776789342486548527630221960124609411945308"
		"2952085005768838150682342462881473913110540827237163350510684586298239947245938479716304835356329624"
		"224137217";
	struct Case
	{
		std::string m_text;
		bool m_taken;
	};
	const Case cases[] = {
		{builtIn, true},
		{smallest, true},
		{largest, true},
		{tooShort, false},
		{tooLong, false},
		{"garbage", false},
		{builtIn + "x", false},
		{"0" + builtIn.substr(1), false},
		{builtIn.substr(0, builtIn.size() - 1) + "8", false},
		{"", false},
		{"65537", false},
	};
	LogCapture log;
	for(const Case& test : cases)
	{
		RsaKey key;
		log.clear();
		testing::internal::CaptureStderr();
		EXPECT_FALSE(key.isChosen());
		EXPECT_EQ(key.setModulus(test.m_text), test.m_taken) << test.m_text;
		// Only a modulus taken counts as the deployment's choice, the built-in one's too.
		EXPECT_EQ(key.isChosen(), test.m_taken) << test.m_text;
		const std::string errors = testing::internal::GetCapturedStderr();
		EXPECT_EQ(log.getLines().empty(), test.m_taken) << test.m_text;
		// The modulus comes from the deployment file, whose errors reach standard error too.
		EXPECT_EQ(errors, test.m_taken ? "" : "Error: " + log.getLines().front() + "\n") << test.m_text;
		// A refused modulus leaves the built-in one, which the test key still matches.
		std::vector<std::uint8_t> cipher = block({7});
		key.encrypt(cipher.data());
		EXPECT_EQ(decryptWithTestKey(cipher.data()) == block({7}), !test.m_taken || test.m_text == builtIn)
			<< test.m_text;
	}
}
