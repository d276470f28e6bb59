/*
 * Runs the text helpers over tables of inputs and expected results, with the weight on the edges:
 * empty text, empty separators, input cut short and the largest values. Most tests loop over their
 * table, so a new case is one more row. The time test first fixes the process's time zone, because
 * its expected text depends on it.
 */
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
	// The most cuts to make, not the most parts: 1 gives two parts, 0 leaves the text whole and -1
	// sets no limit.
	std::int32_t count;
	std::vector<std::string> parts;
};
}

TEST(TextHelpers, SplitStringCutsAtMostCountPartsAndKeepsTheRest)
{
	// The search goes from left to right and goes on behind each separator found, so "a===b" cut
	// at "==" leaves "=b". A separator at either end gives an empty part there, and an empty
	// separator cuts nothing, whatever the count.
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
	// Searching the inserted text again would not end for "a" replaced by "aa", nor for a line
	// feed replaced by one that contains it. A line feed that already follows a carriage return
	// gets another one. An empty search text changes nothing.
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
	// Byte 14 takes the three bytes after it along, or as many as are left; byte 15 goes alone.
	// Some literals are split because a hex escape would otherwise take the following 'b' as one
	// more digit.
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
	// With the sign counted as a digit, "-123456" would come out as "-,123,456".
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
	// The lowest byte is 0x7F, which is 127 and comes first; the highest, 0x01, comes last.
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
		// The text is not empty beforehand, which shows that the digits are added behind what is
		// there.
		std::string text = "x";
		EXPECT_EQ(appendDecimal(text, c.first), "x" + c.second);
	}
	std::string text = makeReservedString(32);
	EXPECT_GE(text.capacity(), 32u);
	// The calls nest because each append hands back the text it was given; the innermost runs
	// first, so "size " comes before the number.
	appendCString(appendUnsigned(appendCString(text, "size "), UINT32_MAX), " px");
	EXPECT_EQ(text, "size 4294967295 px");
}

// The digits of typed UTF-8 (RFC 3629) are Unicode's decimal digits (general category Nd) of every
// script, as '0' to '9'; other numbers' signs are no digits: superscript two (U+00B2), Roman numeral
// three (U+2162), circled three (U+2462), and the Arabic signs around the Arabic-Indic digits
// U+0660 to U+0669 (U+065F before them, the thousands separator U+066C after).
TEST(TextHelpers, DigitsOfATextAreTheDecimalDigitsOfEveryScript)
{
	const std::pair<const char*, const char*> cases[] = {
		{"a1b2 3", "123"},
		{"\xc3\xa9&\"", ""},
		{"\xdb\xb3\xdb\xb2", "32"},
		{"\xd9\xa0\xd9\xa9", "09"},
		{"\xe0\xa5\xa8\xe0\xa5\xaf", "29"},
		{"\xe0\xb9\x91", "1"},
		{"\xef\xbc\x90\xef\xbc\x99", "09"},
		{"\xf0\x9d\x9f\x95", "7"},
		{"\xc2\xb2\xe2\x85\xa2\xe2\x91\xa2\xd9\x9f\xd9\xac", ""},
		// Bytes that start no character are none, nor is a character cut short.
		{"4\xff" "5\xdb", "45"},
	};
	for(const auto& [text, digits] : cases)
		EXPECT_EQ(digitsOf(text), digits) << text;
}

TEST(TextHelpers, FormatTimeGivesEmptyTextForZeroUnconvertibleAndOverlongResults)
{
	// The expected date holds for UTC; tzset makes the C library take up the changed variable.
	setenv("TZ", "UTC", 1);
	tzset();
	EXPECT_EQ(formatTime("%Y-%m-%d %H:%M", 365 * 86400), "1971-01-01 00:00");
	EXPECT_EQ(formatTime("%H:%M", 0), "");
	// The year of the largest time does not fit the int that holds it in a tm, so the conversion
	// fails.
	EXPECT_EQ(formatTime("%H:%M", std::numeric_limits<std::time_t>::max()), "");
	// The longest result given back has 127 characters; one more gives an empty text instead of a
	// shortened one. The time is 1 because 0 would give an empty text by itself.
	EXPECT_EQ(formatTime(std::string(127, 'x').c_str(), 1), std::string(127, 'x'));
	EXPECT_EQ(formatTime(std::string(128, 'x').c_str(), 1), "");
}
