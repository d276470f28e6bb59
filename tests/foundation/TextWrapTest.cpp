/*
 * Wraps short texts with a fake font and compares the lines reported to a callback with the
 * expected ones. The fixture installs two metric functions that read g_font, useFont sets the
 * widths for a case, and wrapText then measures through them and calls recordLine once per line.
 * The recorder travels through wrapText as the untyped context pointer.
 */
#include "foundation/TextWrap.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace
{
// Whether the line was split inside a word, its start in the whole text, and its length. The last
// line's length reaches one past the end of the text: "bbb" at 4 in "aaa bbb" is reported with
// length 4.
typedef std::tuple<bool, size_t, size_t> Line;

// A fake font: every byte advances 1 except those listed in the case.
struct FakeFont
{
	std::uint32_t advances[256];
	std::uint32_t trailing;
};
FakeFont g_font;

std::uint32_t fakeAdvance(std::uint8_t, std::uint8_t character)
{
	return g_font.advances[character];
}

std::uint32_t fakeTrailing(std::uint8_t)
{
	return g_font.trailing;
}

struct Recorder
{
	std::vector<Line> lines;
	// Must point to the very text being wrapped when hyphenate is set; otherwise it is not
	// touched.
	std::string* text = nullptr;
	bool hyphenate = false;
};

std::uint32_t recordLine(void* context, bool splitInsideWord, size_t start, size_t length)
{
	Recorder* recorder = static_cast<Recorder*>(context);
	recorder->lines.emplace_back(splitInsideWord, start, length);
	if(recorder->hyphenate && splitInsideWord)
	{
		// The hyphen goes in right behind the reported line, and the returned 1 tells wrapText how
		// many bytes the text has grown by. Without it the wrap would stop short of the text's new
		// end.
		recorder->text->insert(start + length, 1, '-');
		return 1;
	}
	return 0;
}

struct WrapCase
{
	const char* name;
	std::string text;
	std::int32_t maximumWidth;
	std::uint32_t spaceAdvance;
	std::uint32_t dotAdvance;
	std::uint32_t trailing;
	size_t start;
	std::vector<Line> lines;
};

class TextWrap : public ::testing::Test
{
protected:
	void SetUp() override { setFontMetrics(FontMetrics{fakeAdvance, fakeTrailing}); }
	void TearDown() override { setFontMetrics(FontMetrics{fakeAdvance, fakeTrailing}); }

	static void useFont(std::uint32_t spaceAdvance, std::uint32_t dotAdvance, std::uint32_t trailing)
	{
		// All widths are reset first, so that nothing of the previous case's font remains.
		for(std::uint32_t& advance : g_font.advances)
			advance = 1;
		g_font.advances[std::uint8_t(' ')] = spaceAdvance;
		g_font.advances[std::uint8_t('.')] = dotAdvance;
		g_font.trailing = trailing;
	}
};
}

TEST_F(TextWrap, ReportsLinesByTheRules)
{
	// A break at a space or a line feed leaves that character on the line it ends, so "aaa " has
	// length 4. With a trailing width of 2 and a maximum of 5, three characters fit (3 + 2) and
	// the fourth does not. A line feed at the very end starts no further line.
	const WrapCase cases[] = {
		{"break at the space", "aaa bbb", 5, 1, 1, 0, 0, {Line(false, 0, 4), Line(false, 4, 4)}},
		// Each later piece is one character longer: the byte that begins it is not measured.
		{"word too long", "abcdefgh", 3, 1, 1, 0, 0, {Line(true, 0, 3), Line(true, 3, 4), Line(false, 7, 2)}},
		{"line feed", "ab\ncd", 10, 1, 1, 0, 0, {Line(false, 0, 3), Line(false, 3, 3)}},
		{"text ending in a line feed", "ab\n", 10, 1, 1, 0, 0, {Line(false, 0, 3)}},
		{"colour escapes take no width", "\x0e\x01\x02\x03" "abc\x0f", 3, 1, 1, 0, 0, {Line(false, 0, 9)}},
		{"escape cut off at the end", "ab\x0e\x01", 2, 1, 1, 0, 0, {Line(false, 0, 5)}},
		{"trailing width counts once per line", "abcd", 5, 1, 1, 2, 0, {Line(true, 0, 3), Line(false, 3, 2)}},
		{"start inside the text", "xx aaa bbb", 5, 1, 1, 0, 3, {Line(false, 3, 4), Line(false, 7, 4)}},
		{"a space at position 0 is no break", " abcdef", 4, 1, 1, 0, 0, {Line(true, 0, 4), Line(false, 4, 4)}},
		{"empty text", "", 5, 1, 1, 0, 0, {}},
		{"start at the end", "abc", 5, 1, 1, 0, 3, {}},
		{"negative maximum never breaks", "aaaa bbbb", -1, 1, 1, 0, 0, {Line(false, 0, 10)}},
		// Behind a break at a wide space the running width is below zero for a while; narrow
		// characters there must not read as an overflow.
		{"narrow characters behind a wide space", "aa ...", 5, 3, 1, 0, 0, {Line(false, 0, 3), Line(false, 3, 4)}},
	};
	for(const WrapCase& c : cases)
	{
		useFont(c.spaceAdvance, c.dotAdvance, c.trailing);
		Recorder recorder;
		wrapText(c.text, c.start, 0, c.maximumWidth, &recorder, recordLine);
		EXPECT_EQ(recorder.lines, c.lines) << c.name;
	}
}

TEST_F(TextWrap, TextInsertedByTheCallbackMovesTheEnd)
{
	useFont(1, 1, 0);
	std::string text = "abcdef";
	Recorder recorder;
	recorder.text = &text;
	recorder.hyphenate = true;
	wrapText(text, 0, 0, 3, &recorder, recordLine);
	EXPECT_EQ(text, "abc-def");
	// The second line starts at the inserted hyphen, index 3, and covers "-def" plus the one past
	// the end: 5. It ends with the text and not inside a word, so no second hyphen is added.
	const std::vector<Line> expected = {Line(true, 0, 3), Line(false, 3, 5)};
	EXPECT_EQ(recorder.lines, expected);
}
