/*
 * Checks the widgets that mostly just draw: labels, a separator, a group frame and a blinking
 * outline. A test renders the widget and compares the recorded draw calls, clearing them first
 * where earlier ones would count too. Label widths follow from the fixture's font, and the
 * blinking is driven by writing the global tick. The outline's reports go through the event queue,
 * so they show up only after drainEvents.
 */
#include "GuiFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "gui/GUI_DynamicLabel.h"
#include "gui/GUI_Flash.h"
#include "gui/GUI_Grouper.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_ToolTip.h"
#include "gui/GUI_Separator.h"

namespace
{
typedef std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> Texts;

class LabelTest : public GuiTest
{
};

// One text in a rect of the given width; where shown equals text, the label counts as whole and
// offers no tooltip.
struct FitCase
{
	const char* name;
	std::int32_t width;
	const char* text;
	const char* shown;
};

// Every byte of the test font is 5 pixels wide.
TEST_F(LabelTest, ADynamicLabelShortensItsTextWithDotsAndOffersTheWholeTextAsTooltip)
{
	const FitCase cases[] = {
		{"fits exactly", 50, "abcdefghij", "abcdefghij"},
		{"the longest fitting prefix loses its last byte to the dots", 30, "abcdefghij", "abcde..."},
		{"one byte less than fits", 49, "abcdefghij", "abcdefgh..."},
		{"narrower than the first byte", 3, "abcdefghij", "abcdefghij"},
		{"a single byte too wide", 3, "a", "a"},
		{"empty text in an empty rect", 0, "", ""},
		{"colour escapes count in the length but take no width", 10, "\x0e\x01\x02\x03" "abc", "\x0e\x01\x02\x03" "a..."},
		{"a prefix that cuts a colour escape is measured up to the escape", 12, "ab\x0e\x01\x02\x03" "cdef",
			"ab\x0e\x01\x02..."},
		{"only the first line is measured", 20, "abc\ndefghij", "abc\ndefghij"},
		{"a second line never makes a prefix wider", 12, "abcd\nefgh", "a..."},
	};
	for(const FitCase& test : cases)
	{
		SCOPED_TRACE(test.name);
		GUI_DynamicLabel label(Rect(10, 10, test.width, 14), test.text, 0, 255, 255, 255);
		bool whole = std::string(test.shown) == test.text;
		EXPECT_EQ(label.isFullTextShown(), whole);
		surface().m_calls.clear();
		label.render();
		EXPECT_EQ(drawnTexts(), (Texts{{10, 10, test.shown}}));
		// The engine keeps the tooltip of the case before, so it is dropped before the mouse move
		// is tried.
		g_engine.discardToolTip();
		label.onMouseMove(11, 11, true);
		EXPECT_EQ(g_engine.getToolTip() != nullptr, !whole);
		if(!whole)
		{
			EXPECT_EQ(g_engine.getToolTip()->getText(), test.text);
		}
	}
}

// Ten bytes take 50 pixels: too wide for 30, fine in 60. In font 2 the letter a is then 40 + 1
// wide, which makes 41 + 9 * 5 = 86 and cuts the text again. The full text is kept throughout, so
// a later change can fit it anew.
TEST_F(LabelTest, ADynamicLabelFitsAgainOnEveryNewTextRectAndFont)
{
	GUI_DynamicLabel label(Rect(0, 0, 30, 14), "abcdefghij", 0, 255, 255, 255);
	EXPECT_FALSE(label.isFullTextShown());
	label.setText("ab");
	EXPECT_TRUE(label.isFullTextShown());
	label.setText("abcdefghij");
	label.setRect(Rect(5, 5, 60, 14));
	EXPECT_TRUE(label.isFullTextShown());
	g_engine.setGlyph(2, 'a', 0, 0, 40, 14);
	label.setFont(2);
	EXPECT_FALSE(label.isFullTextShown());
	EXPECT_EQ(label.getFullText(), "abcdefghij");
}

// Alignment 0 draws both lines in one call from x 100. With 1 a line ends at x: 100 - 15 = 85 and
// 100 - 10 = 90. With 2 it is centred on x, the half rounded down: 100 - 7 = 93 and 100 - 5 = 95.
// The rect's width plays no part.
TEST_F(LabelTest, ALabelAlignsEachLineOnItsRectX)
{
	const std::pair<std::uint8_t, Texts> cases[] = {
		{0, {{100, 40, "abc\nab"}}},
		{1, {{85, 40, "abc"}, {90, 54, "ab"}}},
		{2, {{93, 40, "abc"}, {95, 54, "ab"}}},
	};
	for(const auto& test : cases)
	{
		SCOPED_TRACE(int(test.first));
		GUI_Label label(Rect(100, 40, 10, 10), "abc\nab", 0, 255, 255, 255);
		label.setAlignment(test.first);
		surface().m_calls.clear();
		label.render();
		EXPECT_EQ(drawnTexts(), test.second);
	}
}

// The last four arguments are the target's x, y, width and height. The frame's four strips meet
// without overlap: the left one starts below the top strip, the bottom one right of the left
// strip, and the right one, 48 high, stops at y 78 above the bottom strip at 79.
TEST_F(LabelTest, SeparatorAndGroupFrameDrawTheirSkinStrips)
{
	GUI_Separator separator(Rect(10, 20, 150, 2), 0);
	GUI_Grouper grouper(Rect(10, 30, 100, 50), 0);
	surface().m_calls.clear();
	separator.render();
	grouper.render();
	std::vector<SurfaceCall> tiles = surface().callsTo("drawPictureTiled");
	ASSERT_EQ(tiles.size(), 5u);
	EXPECT_EQ(tiles[0].arguments, (std::vector<std::int64_t>{3, 2, 192, 96, 2, 10, 20, 150, 2}));
	EXPECT_EQ(tiles[1].arguments, (std::vector<std::int64_t>{3, 0, 96, 96, 2, 10, 30, 100, 1}));
	EXPECT_EQ(tiles[2].arguments, (std::vector<std::int64_t>{3, 0, 98, 2, 96, 10, 31, 1, 49}));
	EXPECT_EQ(tiles[3].arguments, (std::vector<std::int64_t>{3, 210, 198, 96, 2, 11, 79, 99, 1}));
	EXPECT_EQ(tiles[4].arguments, (std::vector<std::int64_t>{3, 276, 0, 2, 96, 109, 31, 1, 48}));
}

// Frames at the given times after the start: whether the outline is drawn, and how many reports
// the frame made.
struct FlashFrame
{
	std::uint32_t after;
	bool drawn;
	std::size_t reports;
};

// The outline is on for 500 ms and off for 500, so at 7999, in the sixteenth half second, it is
// off. From 8000 on, each rendered frame queues one report until a restart.
TEST_F(LabelTest, AFlashBlinksForEightSecondsAndThenReportsOnEveryFrame)
{
	const FlashFrame frames[] = {
		{0, true, 0}, {499, true, 0}, {500, false, 0}, {990, false, 0}, {1000, true, 0},
		{7999, false, 0}, {8000, false, 1}, {8016, false, 1},
	};
	// Also across the wrap of the millisecond counter.
	for(TickStamp start : {1000u, 0xFFFFF000u})
	{
		SCOPED_TRACE(start);
		g_tickStamp = start;
		// Made after the tick is set, because the blinking counts from that moment.
		GUI_Flash flash(Rect(1, 2, 30, 40), 1007);
		GUI_Flash silent(Rect(1, 2, 30, 40), 0);
		flash.setHandler(recordReport, 77);
		for(const FlashFrame& frame : frames)
		{
			SCOPED_TRACE(frame.after);
			g_tickStamp = start + frame.after;
			surface().m_calls.clear();
			flash.render();
			std::vector<SurfaceCall> outlines = surface().callsTo("drawRectOutline");
			EXPECT_EQ(outlines.size(), frame.drawn ? 1u : 0u);
			if(frame.drawn)
			{
				EXPECT_EQ(outlines[0].arguments, (std::vector<std::int64_t>{1, 2, 30, 40, 1, 255, 160, 0, 255}));
			}
			// Emptied before draining, so the count is that of this frame alone.
			reports().clear();
			drainEvents();
			EXPECT_EQ(reports().size(), frame.reports);
		}
		// Without a handler nothing is reported; a restart blinks again and stops reporting.
		silent.render();
		flash.restart();
		surface().m_calls.clear();
		flash.render();
		reports().clear();
		drainEvents();
		EXPECT_EQ(surface().callsTo("drawRectOutline").size(), 1u);
		EXPECT_TRUE(reports().empty());
	}
}
}
