#include "foundation/Utf8.h"

#include <gtest/gtest.h>

// The bytes of RFC 3629: its table of the four forms at their bounds (section 3), and its examples
// (section 7): "A<NOT IDENTICAL TO><ALPHA>.", the Korean word "hangugeo", the Japanese "nihongo" and
// a byte-order mark before U+233B4.
TEST(Utf8, CharactersHaveTheFormsOfRfc3629)
{
	const struct
	{
		std::u32string m_codes;
		std::string m_utf8;
	} cases[] = {
		{std::u32string(U"\u0000\u007f", 2), std::string("\x00\x7f", 2)},
		{U"\u0080\u07ff", "\xc2\x80\xdf\xbf"},
		{U"\u0800\uffff", "\xe0\xa0\x80\xef\xbf\xbf"},
		{U"\U00010000\U0010ffff", "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"},
		{U"A\u2262\u0391.", "A\xe2\x89\xa2\xce\x91."},
		{U"\ud55c\uad6d\uc5b4", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4"},
		{U"\u65e5\u672c\u8a9e", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},
		{U"\ufeff\U000233b4", "\xef\xbb\xbf\xf0\xa3\x8e\xb4"},
	};
	for(const auto& c : cases)
	{
		std::string written;
		std::u32string read;
		for(char32_t code : c.m_codes)
			appendUtf8(code, written);
		for(std::size_t at = 0; at < c.m_utf8.size();)
		{
			std::uint32_t code = 0;
			const std::size_t length = decodeUtf8(std::string_view(c.m_utf8).substr(at), code);
			ASSERT_NE(length, 0u) << c.m_utf8 << " at " << at;
			read.push_back(code);
			at += length;
		}
		EXPECT_EQ(written, c.m_utf8);
		EXPECT_EQ(read, c.m_codes);
	}
}

// What RFC 3629 rules out is no character (sections 3, 4 and 10): a byte that only continues one,
// C0, C1 and F5 to FF, a character cut short, an overlong form, a surrogate, and anything beyond
// U+10FFFF.
TEST(Utf8, WhatIsNoUtf8StartsNoCharacter)
{
	for(const std::string& text : {std::string("\x80"), std::string("\xbf"), std::string("\xc0\x80"),
			std::string("\xc1\xbf"), std::string("\xe0\x9f\xbf"), std::string("\xf0\x8f\xbf\xbf"),
			std::string("\xed\xa0\x80"), std::string("\xed\xbf\xbf"), std::string("\xf4\x90\x80\x80"),
			std::string("\xf5\x80\x80\x80"), std::string("\xf8\x88\x80\x80\x80"), std::string("\xff"),
			std::string("\xc3"), std::string("\xe2\x82"), std::string("\xf0\x9d\x84"), std::string("\xc3" "A"),
			std::string("\xe2\x82" "A"), std::string()})
	{
		std::uint32_t code = 0x12345;
		EXPECT_EQ(decodeUtf8(text, code), 0u) << testing::PrintToString(text);
		EXPECT_EQ(code, 0x12345u);
	}
}

// Latin-1's 256 characters are Unicode's first 256 (ISO/IEC 8859-1): each is two bytes of UTF-8 from
// U+0080 on, and every one of them comes back.
TEST(Utf8, EveryLatin1TextComesBackWhole)
{
	std::string latin1;
	for(int byte = 1; byte < 256; ++byte)
		latin1.push_back(char(byte));
	const std::string utf8 = utf8FromLatin1(latin1);
	EXPECT_EQ(utf8.size(), 127u + 2 * 128u);
	EXPECT_EQ(classifyUtf8(utf8), Utf8Content::LATIN1);
	EXPECT_EQ(latin1FromUtf8(utf8, OutsideLatin1::QUESTION_MARK), latin1);
	EXPECT_EQ(utf8FromLatin1("m\xfcller stra\xdf" "e \xe6 caf\xe9"), "m\xc3\xbcller stra\xc3\x9f" "e \xc3\xa6 caf\xc3\xa9");
}

TEST(Utf8, TextIntoLatin1LeavesOutOrMarksWhatLatin1Lacks)
{
	const struct
	{
		const char* m_what;
		std::string m_utf8;
		Utf8Content m_content;
		std::string m_leftOut;
		std::string m_marked;
	} cases[] = {
		{"Latin-1's letters", "J\xc3\xbcrgen B\xc3\xa4r", Utf8Content::LATIN1, "J\xfcrgen B\xe4r", "J\xfcrgen B\xe4r"},
		{"a letter Latin-1 lacks", "\xc5\x81ucja", Utf8Content::BEYOND_LATIN1, "ucja", "?ucja"},
		{"the euro sign and a character beyond U+FFFF", "5 \xe2\x82\xac \xf0\x9d\x84\x9e", Utf8Content::BEYOND_LATIN1,
			"5  ", "5 ? ?"},
		{"Latin-1 bytes that are no UTF-8", "caf\xe9 \xe9t\xe9", Utf8Content::NOT_UTF8, "caf t", "caf? ?t?"},
		{"a character cut short at the end", "ab\xc3", Utf8Content::NOT_UTF8, "ab", "ab?"},
		{"nothing", "", Utf8Content::LATIN1, "", ""},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		EXPECT_EQ(classifyUtf8(c.m_utf8), c.m_content);
		EXPECT_EQ(latin1FromUtf8(c.m_utf8, OutsideLatin1::LEFT_OUT), c.m_leftOut);
		EXPECT_EQ(latin1FromUtf8(c.m_utf8, OutsideLatin1::QUESTION_MARK), c.m_marked);
	}
	// The most characters counts characters, not bytes; a character left out takes no room.
	EXPECT_EQ(latin1FromUtf8("\xc3\xa9\xe2\x82\xac\xc3\xa9\xc3\xa9", OutsideLatin1::LEFT_OUT, 2), "\xe9\xe9");
	EXPECT_EQ(latin1FromUtf8("\xc3\xa9\xe2\x82\xac\xc3\xa9\xc3\xa9", OutsideLatin1::QUESTION_MARK, 2), "\xe9?");
}

// A cut keeps whole characters: in the middle of one of two, three or four bytes (RFC 3629's forms)
// it moves back to where the character starts.
TEST(Utf8, ACutSplitsNoCharacter)
{
	const std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e";
	const std::size_t kept[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 10};
	for(std::size_t maximum = 0; maximum < std::size(kept); ++maximum)
		EXPECT_EQ(utf8CutLength(text, maximum), kept[maximum]) << maximum;
}
