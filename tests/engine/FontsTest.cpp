/*
 * Checks how an Engine turns font sheets into glyph sizes, and how text is measured and drawn with
 * them. Small sheets with a few known pixels are written to a picture file, buildFonts makes the
 * three fonts from it, and a recording surface takes the place of the screen. Glyph tables and
 * text ranges are then read from the recorded drawText calls, while widths come straight from the
 * Engine. The picture file has to exist before the fonts are built.
 */
#include "TestPictureFile.h"

#include "engine/Engine.h"
#include "foundation/MessageBox.h"
#include "support/RecordingSurface.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Sets one pixel of character `character`'s cell, at (dx, dy) from the cell's corner.
void dot(Canvas& sheet, int cellWidth, int cellHeight, int character, int dx, int dy, std::uint8_t alpha = 255)
{
	// A sheet starts at character 32 and has 32 characters in a row. 'A' is 65, so 33 cells in:
	// column 1, row 1, which for cells of 8 x 16 is the corner (8, 16).
	int column = (character - 32) % 32;
	int row = (character - 32) / 32;
	sheet.set(column * cellWidth + dx, row * cellHeight + dy, Rgba{255, 255, 255, alpha});
}

// Pictures 0 to 5 with the three font sheets at 2, 4 and 5 and a few glyphs in each. Font 0:
// A 5 x 10 (a pixel of alpha 254 beyond it), B 3 x 4, x 4 x 7, 255 8 x 14; the cells of the space
// and of 160 hold a pixel each. Font 1: A 7 wide, B 3 wide. Font 2: A 2 x 2.
std::vector<Canvas> fontPictures(int font0Height = 128, size_t count = 6)
{
	std::vector<Canvas> pictures = {Canvas(32, 32), Canvas(32, 32), Canvas(256, font0Height), Canvas(32, 32),
		Canvas(512, 128), Canvas(256, 64)};
	dot(pictures[2], 8, 16, 'A', 0, 0);
	dot(pictures[2], 8, 16, 'A', 4, 9);
	// If alpha 254 counted as opaque, this pixel would make A 8 x 16 instead of 5 x 10.
	dot(pictures[2], 8, 16, 'A', 7, 15, 254);
	dot(pictures[2], 8, 16, 'B', 2, 3);
	dot(pictures[2], 8, 16, 'x', 3, 6);
	dot(pictures[2], 8, 16, 255, 7, 13);
	dot(pictures[2], 8, 16, ' ', 5, 5);
	dot(pictures[2], 8, 16, 160, 6, 6);
	dot(pictures[4], 16, 16, 'A', 6, 2);
	dot(pictures[4], 16, 16, 'B', 2, 0);
	dot(pictures[5], 8, 8, 'A', 1, 1);
	// A count of 4 keeps pictures 0 to 3 and so drops the sheets of fonts 1 and 2.
	pictures.resize(count, Canvas(32, 32));
	return pictures;
}

void buildFonts(Engine& engine)
{
	engine.buildFont(0, 256, 128, 32, 7, 8, 16, 14);
	engine.buildFont(1, 512, 128, 32, 7, 16, 16, 16);
	engine.buildFont(2, 256, 64, 32, 7, 8, 8, 8);
}

// Members are built in the order of declaration and before SetUp, so the pictures are in place
// when buildFonts needs them. The Engine owns the surface from SetUp on; m_surface is only a view
// of it and is good as long as m_engine lives.
class Fonts : public ::testing::Test
{
protected:
	void SetUp() override
	{
		buildFonts(*m_engine);
		m_engine->getSurface() = std::unique_ptr<Surface>(m_surface);
	}

	TestPictureFile m_pictures{fontPictures()};
	std::unique_ptr<Engine> m_engine = std::make_unique<Engine>();
	RecordingSurface* m_surface = new RecordingSurface();
};

struct ExpectedCall
{
	std::int64_t x, y, begin, end;
	std::string text;
};

// Fits only calls drawn with font 0 in colour 1, 2, 3: the leading 2 is that font's sheet, and the
// range and colour follow the position.
void expectTextCalls(const RecordingSurface& surface, const std::vector<ExpectedCall>& expected)
{
	std::vector<SurfaceCall> calls = surface.callsTo("drawText");
	ASSERT_EQ(calls.size(), expected.size());
	for(size_t i = 0; i < calls.size(); ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(calls[i].arguments, (std::vector<std::int64_t>{2, expected[i].x, expected[i].y, expected[i].begin,
			expected[i].end, 1, 2, 3}));
		EXPECT_EQ(calls[i].text, expected[i].text);
	}
}
}

TEST_F(Fonts, GlyphsReachFromTheirCellCornerToTheFarthestFullyOpaquePixel)
{
	struct Glyph
	{
		int character;
		std::int16_t x, y, width, height;
	};
	// x and y are the cell's corner in the sheet. 'x' is 120, so 88 cells in: column 24, row 2, at
	// (192, 32). A size is the farthest opaque offset plus one in each direction, so the pixel of
	// A at (4, 9) gives 5 x 10.
	const Glyph font0[] = {
		{'A', 8, 16, 5, 10},
		{'B', 16, 16, 3, 4},
		{'x', 192, 32, 4, 7},
		{255, 248, 96, 8, 14},
		// The spaces keep their fixed width whatever their cells hold.
		{' ', 0, 0, 2, 6},
		{160, 0, 64, 2, 7},
		// An empty cell still gives a glyph one pixel wide and high.
		{'C', 24, 16, 1, 1},
		{31, 0, 0, 0, 0},
		{1, 0, 0, 0, 0},
	};
	// The glyph tables are read from a drawing call, which carries them along; one letter is
	// enough to get the whole table.
	m_engine->drawText(0, 0, 0, "A", 1, 2, 3, 0);
	ASSERT_EQ(m_surface->callsTo("drawText").size(), 1u);
	SurfaceCall call = m_surface->callsTo("drawText")[0];
	EXPECT_EQ(call.arguments[0], 2);
	for(const Glyph& glyph : font0)
	{
		SCOPED_TRACE(glyph.character);
		EXPECT_EQ(call.glyphX[glyph.character], glyph.x);
		EXPECT_EQ(call.glyphY[glyph.character], glyph.y);
		EXPECT_EQ(call.glyphWidth[glyph.character], glyph.width);
		EXPECT_EQ(call.glyphHeight[glyph.character], glyph.height);
	}

	// Entry 0 holds each font's spacing, width margin, cell width and line height.
	const std::int16_t metrics[FONT_COUNT][5] = {{2, 1, 0, 8, 14}, {4, -1, 1, 16, 16}, {5, 0, 0, 8, 8}};
	for(std::uint8_t font = 0; font < FONT_COUNT; ++font)
	{
		SCOPED_TRACE(int(font));
		// at(0) below takes the first recorded call, so the previous font's call has to go.
		m_surface->m_calls.clear();
		m_engine->drawText(font, 0, 0, "A", 1, 2, 3, 0);
		SurfaceCall fontCall = m_surface->callsTo("drawText").at(0);
		EXPECT_EQ(fontCall.arguments[0], metrics[font][0]);
		EXPECT_EQ(fontCall.glyphX[0], metrics[font][1]);
		EXPECT_EQ(fontCall.glyphY[0], metrics[font][2]);
		EXPECT_EQ(fontCall.glyphWidth[0], metrics[font][3]);
		EXPECT_EQ(fontCall.glyphHeight[0], metrics[font][4]);
	}
}

// A width is the margin plus, for each character, its glyph width and the spacing. Font 0 has
// spacing 1 and margin 0, so "AB" is 6 + 4 = 10. Font 1 has spacing -1 and margin 1, so "AB" is 1
// + 6 + 2 = 9. Three characters without a glyph in font 1 come to 1 - 3 = -2, which is given as 0
// because the result is unsigned.
TEST_F(Fonts, TextWidthsAddSpacingPerCharacterAndTheMarginOnce)
{
	struct Case
	{
		std::uint8_t font;
		std::string text;
		std::uint32_t width;
	};
	// Texts holding zero bytes are built with an explicit length, since a plain literal would end
	// at the first one. "\x0f" and "B" are separate literals because B would otherwise be read as
	// another hex digit.
	const Case cases[] = {
		{0, "AB", 1 + 5 + 1 + 3},
		{1, "AB", 1 + (7 - 1) + (3 - 1)},
		{2, "A", 2},
		{0, " ", 1 + 2},
		{0, "\xa0", 1 + 2},
		{1, " ", 1 + 4 - 1},
		{1, "\xa0", 1 + 4 - 1},
		{2, " ", 2},
		{0, "", 0},
		{1, "", 1},
		// Only the first line counts.
		{0, "A\nBBBB", 6},
		{0, "A\rBBBB", 6},
		// Colour escapes take no width; one cut short ends the text.
		{0, std::string("\x0e\xff\x00\x00x", 5), 5},
		{0, std::string("A\x0e\xff\x00\x00", 5), 6},
		{0, "A\x0e\xff", 6},
		{0, "A\x0f" "B", 10},
		// Characters without a glyph in font 1 would take the width below 0.
		{1, "\x01\x01\x01", 0},
		// Byte 0 has no glyph: entry 0 of the tables holds the font's metrics.
		{0, std::string("A\0B", 3), 1 + 5 + 1 + 3},
		{0, std::string(3, '\0'), 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(int(c.font));
		SCOPED_TRACE(c.text);
		EXPECT_EQ(m_engine->getTextWidth(c.font, c.text), c.width);
	}
	// An advance is spacing plus glyph width, 1 + 5 for A.
	EXPECT_EQ(m_engine->getGlyphAdvance(0, 'A'), 6u);
	EXPECT_EQ(m_engine->getGlyphAdvance(0, 0), 0u);
	EXPECT_EQ(m_engine->getFontTrailingWidth(1), 1u);
}

TEST_F(Fonts, SubstringWidthsKeepTheirRangeInsideTheText)
{
	struct Case
	{
		size_t start, length;
		std::uint32_t width;
	};
	// A length past the end is cut, and a start at or past the end gives 0. With npos for both,
	// adding start and length would wrap around, so the end can't be found by a plain sum.
	const Case cases[] = {
		{0, 2, 10},
		{1, 5, 4},
		{0, std::string::npos, 10},
		{2, 1, 0},
		{5, 2, 0},
		{std::string::npos, std::string::npos, 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.start);
		EXPECT_EQ(m_engine->getSubstringWidth(0, "AB", c.start, c.length), c.width);
	}
	// The line break lies before the range and so doesn't end it: the B alone is measured, 1 + 3.
	EXPECT_EQ(m_engine->getSubstringWidth(0, "A\nB", 2, 1), 4u);
}

TEST_F(Fonts, EveryPrefixWidthIsTheWidthOfThatSubstring)
{
	const std::string texts[] = {"AB", "A\nBB", "A\rB", std::string("\x0e\xff\x00\x00xA", 6),
		std::string("AB\x0e\xff\x00", 5), "A\x0f" "B\x0e", std::string("\x01\x01A\0", 4), ""};
	for(const std::string& text : texts)
		for(std::uint8_t font = 0; font < FONT_COUNT; ++font)
			for(size_t start : {size_t(0), size_t(1), size_t(2), text.size() + 1})
			{
				SCOPED_TRACE(text + " font " + std::to_string(font) + " from " + std::to_string(start));
				// Two past the end, so the entries beyond the text are compared as well. Entry 0
				// is the width of no characters, hence length + 1 entries.
				const size_t length = text.size() + 2;
				const std::vector<std::uint32_t> widths = m_engine->getPrefixWidths(font, text, start, length);
				ASSERT_EQ(widths.size(), length + 1);
				for(size_t count = 0; count <= length; ++count)
					EXPECT_EQ(widths[count], m_engine->getSubstringWidth(font, text, start, count)) << count;
			}
}

// Alignment 0 passes the whole text on in one call. 1 and 2 split it into a call per line, shifted
// left by the line's full or half width: for "AB", 100 - 10 = 90 and 100 - 5 = 95. An empty line
// in the middle still gets a call with an empty range; one after a final line break doesn't.
TEST_F(Fonts, AlignedTextEndsOrCentresEachLineOnX)
{
	struct Case
	{
		std::uint8_t alignment;
		std::string text;
		std::vector<ExpectedCall> calls;
	};
	// AB is 10 pixels wide and B 4; lines are 14 pixels apart.
	const Case cases[] = {
		{0, "AB\nB", {{100, 50, 0, 4, "AB\nB"}}},
		{1, "AB\nB", {{90, 50, 0, 2, "AB"}, {96, 64, 3, 4, "B"}}},
		{2, "AB\nB", {{95, 50, 0, 2, "AB"}, {98, 64, 3, 4, "B"}}},
		{1, "AB\n", {{90, 50, 0, 2, "AB"}}},
		{2, "AB\n\nB", {{95, 50, 0, 2, "AB"}, {100, 64, 3, 3, ""}, {98, 78, 4, 5, "B"}}},
		{1, "", {}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.text + " alignment " + std::to_string(c.alignment));
		m_surface->m_calls.clear();
		m_engine->drawText(0, 100, 50, c.text, 1, 2, 3, c.alignment);
		expectTextCalls(*m_surface, c.calls);
	}
}

TEST_F(Fonts, SubstringsDrawOnlyTheirRangeClampedToTheText)
{
	struct Case
	{
		std::uint8_t alignment;
		size_t start, length;
		std::vector<ExpectedCall> calls;
	};
	// Start 1 and length 4 give the range 1 to 5, "AB\nB". Start 9 is pulled back to the end, 6.
	// In the aligned cases the offsets count from the start of the copy, so the same text begins
	// at 0.
	const std::string text = "xAB\nBy";
	const Case cases[] = {
		{0, 1, 4, {{100, 50, 1, 5, "AB\nB"}}},
		{0, 4, 100, {{100, 50, 4, 6, "By"}}},
		{0, 9, 3, {{100, 50, 6, 6, ""}}},
		// Aligned substrings are drawn from a copy.
		{1, 1, 4, {{90, 50, 0, 2, "AB"}, {96, 64, 3, 4, "B"}}},
		{2, 9, 3, {}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.alignment) + " from " + std::to_string(c.start));
		m_surface->m_calls.clear();
		m_engine->drawSubstring(0, 100, 50, text, 1, 2, 3, c.alignment, c.start, c.length);
		expectTextCalls(*m_surface, c.calls);
	}
}

TEST(FontsDeathTest, AMissingOrWronglySizedFontPictureEndsTheProgramWithTheReinstallMessage)
{
	struct Case
	{
		const char* name;
		std::vector<Canvas> pictures;
		std::uint8_t font;
	};
	const Case cases[] = {
		{"font 0 picture too low", fontPictures(96), 0},
		{"font 1 picture missing", fontPictures(128, 4), 1},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		TestPictureFile pictures(c.pictures);
		Engine engine;
		// The statement runs in a child process, so the exit ends that and not the test run. The
		// pattern is matched against the child's stderr, which is why the message sink prints
		// there.
		EXPECT_EXIT(
			{
				setErrorMessageSink([](const char* caption, const char* message)
				{
					std::fprintf(stderr, "%s: %s\n", caption, message);
				});
				buildFonts(engine);
			},
			::testing::ExitedWithCode(255),
			"Quellmark Client - Fatal Error: Cannot read file '.*Data2\\.bin'\\.\n\nPlease re-install the program\\.");
	}
}
