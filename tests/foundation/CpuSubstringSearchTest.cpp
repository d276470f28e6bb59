#include "CpuVariants.h"
#include "support/GuardedBuffer.h"

#include <cstring>
#include <random>
#include <string>

namespace
{
// Where the needle occurs according to glibc, as an independent reference.
std::int64_t findWithMemmem(const std::string& haystack, const std::string& needle)
{
	const void* found = memmem(haystack.data(), haystack.size(), needle.data(), needle.size());
	return found ? static_cast<const char*>(found) - haystack.data() : -1;
}

// Both the haystack and the needle end right before an unreadable page, so any read past either faults.
class GuardedSearch
{
public:
	std::int64_t operator()(FindSubstringFunction search, const std::string& haystack, const std::string& needle)
	{
		const char* h = reinterpret_cast<const char*>(m_haystack.place(haystack.data(), haystack.size()));
		const char* n = reinterpret_cast<const char*>(m_needle.place(needle.data(), needle.size()));
		return search(h, haystack.size(), n, needle.size());
	}

private:
	GuardedBuffer m_haystack{4096};
	GuardedBuffer m_needle{4096};
};

std::string repeated(char c, std::size_t count)
{
	return std::string(count, c);
}
}

TEST(SubstringSearch, EveryVariantMeetsTheContractOnEdgeCases)
{
	const std::string block40 = repeated('a', 40);
	struct Case
	{
		std::string haystack, needle;
		std::int64_t expected;
	} cases[] = {
		{"", "", 0},
		{"abc", "", 0},
		{"", "a", -1},
		{"", "ab", -1},
		{"ab", "abc", -1},
		{"xyz", "y", 1},
		{"xyz", "q", -1},
		{"abc", "abc", 0},
		{"abc", "abd", -1},
	    // Only in the last two bytes, for every block width and for a haystack shorter than a block.
		{"xy", "xy", 0},
		{repeated('.', 7) + "xy", "xy", 7},
		{repeated('.', 31) + "xy", "xy", 31},
		{repeated('.', 64) + "xy", "xy", 64},
		{repeated('.', 100) + "xy", "xy", 100},
	    // Twice: the lower offset.
		{"..needle....needle..", "needle", 2},
		{repeated('.', 30) + "ab" + repeated('.', 30) + "ab", "ab", 30},
	    // First and last byte match at lower offsets but the middle does not.
		{"a-cxaxc.abc", "abc", 8},
		{"azzzzzb" + repeated('.', 20) + "azzzyzb" + "azzzyzb", "azzzyzb", 27},
	    // Matches straddling the block edges of 8, 16 and 32 offsets.
		{repeated('.', 6) + "<tag>" + repeated('.', 60), "<tag>", 6},
		{repeated('.', 15) + "<tag>" + repeated('.', 60), "<tag>", 15},
		{repeated('.', 16) + "<tag>" + repeated('.', 60), "<tag>", 16},
		{repeated('.', 31) + "<tag>" + repeated('.', 60), "<tag>", 31},
		{repeated('.', 32) + "<tag>" + repeated('.', 60), "<tag>", 32},
		{repeated('.', 33) + "<tag>", "<tag>", 33},
	    // A needle longer than any block and a needle of almost the haystack's length.
		{repeated('.', 50) + block40 + "b", block40 + "b", 50},
		{"." + block40, block40, 1},
	    // Bytes above 127 must not turn negative anywhere.
		{"\x01\xff\x80\xff\x80\x7f", "\xff\x80\x7f", 3},
		{std::string(70, '\xff') + "\xfe\xff", "\xfe\xff", 70},
	};
	GuardedSearch search;
	for(const Case& c : cases)
	{
		SCOPED_TRACE("haystack \"" + c.haystack + "\" needle \"" + c.needle + "\"");
		EXPECT_EQ(findWithMemmem(c.haystack, c.needle), c.expected);
		EXPECT_EQ(search(findSubstringPlain, c.haystack, c.needle), c.expected);
		for(const char* variant : SEARCH_VARIANTS)
		{
			if(!useCpuVariant(variant))
				continue;
			EXPECT_EQ(search(g_cpuDispatch.findSubstring, c.haystack, c.needle), c.expected) << variant;
		}
	}
}

TEST(SubstringSearch, EveryVariantAgreesWithPlainAndMemmemOnRandomText)
{
	std::mt19937 random(104);
	GuardedSearch search;
	for(const char* variant : SEARCH_VARIANTS)
	{
		if(!useCpuVariant(variant))
			continue;
		for(int round = 0; round < 3000; ++round)
		{
			// A small alphabet makes partial matches and repeated occurrences common.
			const int alphabet = 2 + int(random() % 4);
			std::string haystack(random() % 300, '\0');
			for(char& c : haystack)
				c = char('a' + random() % alphabet);
			std::string needle;
			const std::size_t needleLength = random() % 12;
			if(random() % 2 && needleLength <= haystack.size())
				needle = haystack.substr(random() % (haystack.size() - needleLength + 1), needleLength);
			else
				for(std::size_t i = 0; i < needleLength; ++i)
					needle += char('a' + random() % alphabet);
			const std::int64_t expected = findWithMemmem(haystack, needle);
			ASSERT_EQ(search(findSubstringPlain, haystack, needle), expected) << haystack << " / " << needle;
			ASSERT_EQ(search(g_cpuDispatch.findSubstring, haystack, needle), expected)
			    << variant << ": " << haystack << " / " << needle;
		}
	}
}
