#include "foundation/TextHelpers.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace
{
struct SplitCase
{
	std::string text;
	std::string separator;
	std::int32_t count;
	std::vector<std::string> parts;
};
}

TEST(TextHelpers, SplitStringCutsAtMostCountPartsAndKeepsTheRest)
{
	const SplitCase cases[] = {
		{"a = b = c", " = ", -1, {"a", "b", "c"}},
		{"a = b = c", " = ", 1, {"a", "b = c"}},
		{"a = b = c", " = ", 0, {"a = b = c"}},
		{"a = b = c", " = ", 5, {"a", "b", "c"}},
		{"a = b = ", " = ", -1, {"a", "b", ""}},
		{" = ", " = ", -1, {"", ""}},
		{"", " = ", -1, {""}},
		{"\n\n", "\n", -1, {"", "", ""}},
		{"no separator", "\n", -1, {"no separator"}},
		{"a===b", "==", -1, {"a", "=b"}},
		{"abc", "", -1, {"abc"}},
		{"abc", "", 2, {"abc"}},
		{"", "", -1, {""}},
	};
	for(const SplitCase& c : cases)
		EXPECT_EQ(splitString(c.text, c.separator, c.count), c.parts) << '"' << c.text << "\" count " << c.count;
}

TEST(TextHelpers, ReplaceAllNeverSearchesTheInsertedText)
{
	struct Case
	{
		std::string text, from, to, result;
	};
	const Case cases[] = {
		{"a\nb\n", "\n", "\r\n", "a\r\nb\r\n"},
		{"\r\n\n\nx", "\n", "\r\n", "\r\r\n\r\n\r\nx"},
		{"aaa", "aa", "b", "ba"},
		{"aaa", "a", "aa", "aaaaaa"},
		{"abab", "ab", "", ""},
		{"abc", "x", "y", "abc"},
		{"", "x", "y", ""},
		{"abc", "", "y", "abc"},
		{"", "", "y", ""},
	};
	for(Case c : cases)
		EXPECT_EQ(replaceAll(c.text, c.from, c.to), c.result);
}

TEST(TextHelpers, StripColorCodesDropsEscapesEvenWhenCutOff)
{
	const std::pair<std::string, std::string> cases[] = {
		{"plain", "plain"},
		{"a\x0e\x01\x02\x03" "b", "ab"},
		{"a\x0f" "b", "ab"},
		// The colour bytes are taken whatever they are, even 14 or 15.
		{"\x0e\x0f\x0e\x0fX", "X"},
		{"ab\x0e\x01\x02", "ab"},
		{"ab\x0e\x01", "ab"},
		{"ab\x0e", "ab"},
		{"\xe9t\xe9", "\xe9t\xe9"},
	};
	for(const auto& c : cases)
		EXPECT_EQ(stripColorCodes(c.first), c.second);
}

TEST(TextHelpers, ThousandsSeparatorsDoNotCountTheMinusSign)
{
	const std::pair<std::string, std::string> cases[] = {
		{"1234567", "1,234,567"},
		{"-1234", "-1,234"},
		{"-123456", "-123,456"},
		{"123456", "123,456"},
		{"1000", "1,000"},
		{"-123", "-123"},
		{"123", "123"},
		{"-", "-"},
		{"", ""},
	};
	for(const auto& c : cases)
		EXPECT_EQ(addThousandsSeparators(c.first), c.second);
}

TEST(TextHelpers, IpToStringPutsTheLowestByteFirst)
{
	EXPECT_EQ(ipToString(0x0100007Fu), "127.0.0.1");
	EXPECT_EQ(ipToString(0xFFFFFFFFu), "255.255.255.255");
	EXPECT_EQ(ipToString(0), "0.0.0.0");
}

TEST(TextHelpers, AppendDecimalWritesEveryDigitCount)
{
	const std::pair<std::uint64_t, std::string> cases[] = {
		{0, "0"},
		{7, "7"},
		{10, "10"},
		{99, "99"},
		{100, "100"},
		{101, "101"},
		{12345, "12345"},
		{1000000, "1000000"},
		{UINT64_MAX, "18446744073709551615"},
	};
	for(const auto& c : cases)
	{
		std::string text = "x";
		EXPECT_EQ(appendDecimal(text, c.first), "x" + c.second);
	}
	std::string text = makeReservedString(32);
	EXPECT_GE(text.capacity(), 32u);
	appendCString(appendUnsigned(appendCString(text, "size "), UINT32_MAX), " px");
	EXPECT_EQ(text, "size 4294967295 px");
}

TEST(TextHelpers, FormatTimeGivesEmptyTextForZeroUnconvertibleAndOverlongResults)
{
	setenv("TZ", "UTC", 1);
	tzset();
	EXPECT_EQ(formatTime("%Y-%m-%d %H:%M", 365 * 86400), "1971-01-01 00:00");
	EXPECT_EQ(formatTime("%H:%M", 0), "");
	EXPECT_EQ(formatTime("%H:%M", std::numeric_limits<std::time_t>::max()), "");
	EXPECT_EQ(formatTime(std::string(127, 'x').c_str(), 1), std::string(127, 'x'));
	EXPECT_EQ(formatTime(std::string(128, 'x').c_str(), 1), "");
}
