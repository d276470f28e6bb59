#include "GuiFixture.h"

#include "engine/Globals.h"
#include "gui/GUI_ScrollBar.h"

#include <climits>

namespace
{
typedef std::vector<std::pair<std::uint32_t, std::int32_t>> Reports;
typedef std::vector<std::vector<std::int64_t>> Pictures;

class ScrollBarTest : public GuiTest
{
protected:
	// The skin pictures a render draws after the track and the two arrows: the thumb's.
	Pictures thumbPictures(GUI_ScrollBar& bar)
	{
		surface().m_calls.clear();
		bar.render();
		Pictures pictures;
		for(const SurfaceCall& call : surface().m_calls)
			pictures.push_back(call.arguments);
		return Pictures(pictures.begin() + std::min<size_t>(3, pictures.size()), pictures.end());
	}
};

struct ThumbCase
{
	bool vertical;
	std::int32_t length, maximum, value;
	Pictures thumb;
};

TEST_F(ScrollBarTest, TheThumbStretchesWhileTheMaximumFitsTheTravelAndMovesByTheRatioBeyond)
{
	// A 136-pixel bar has 100 pixels of travel.
	const ThumbCase cases[] = {
		// Stretched: 12 + (100 - 40) = 72 pixels long, one pixel per unit.
		{false, 136, 40, 0, {{3, 220, 64, 12, 0, 6, 12}, {3, 290, 0, 32, 12, 18, 0, 60, 12}, {3, 226, 64, 78, 0, 6, 12}}},
		{false, 136, 40, 40, {{3, 220, 64, 52, 0, 6, 12}, {3, 290, 0, 32, 12, 58, 0, 60, 12}, {3, 226, 64, 118, 0, 6, 12}}},
		// At the maximum the stretched thumb ends at the second arrow.
		{false, 136, 100, 100, {{3, 220, 64, 112, 0, 6, 12}, {3, 290, 0, 32, 12, 118, 0, 0, 12}, {3, 226, 64, 118, 0, 6, 12}}},
		// Ratio: a 12-pixel thumb, 1 pixel per 4 units.
		{false, 136, 400, 200, {{3, 220, 64, 62, 0, 12, 12}}},
		{false, 136, 400, 399, {{3, 220, 64, 111, 0, 12, 12}}},
		{true, 136, 40, 10, {{3, 220, 64, 0, 22, 12, 6}, {3, 278, 0, 12, 32, 0, 28, 12, 60}, {3, 220, 70, 0, 88, 12, 6}}},
		{true, 136, 400, 400, {{3, 220, 64, 0, 112, 12, 12}}},
		// No range: track and arrows only.
		{false, 136, 0, 0, {}},
		// No travel: the thumb stays behind the first arrow.
		{false, 36, 5, 3, {{3, 220, 64, 12, 0, 12, 12}}},
		{true, 30, 5, 5, {{3, 220, 64, 0, 12, 12, 12}}},
	};
	for(const ThumbCase& test : cases)
	{
		SCOPED_TRACE(std::to_string(test.maximum) + " " + std::to_string(test.value));
		Rect rect = test.vertical ? Rect(0, 0, 12, test.length) : Rect(0, 0, test.length, 12);
		GUI_HScrollBar horizontal(rect, test.maximum, test.value, 0);
		GUI_VScrollBar vertical(rect, test.maximum, test.value, 0);
		GUI_ScrollBar& bar = test.vertical ? static_cast<GUI_ScrollBar&>(vertical) : horizontal;
		EXPECT_EQ(bar.getValue(), test.value);
		EXPECT_EQ(thumbPictures(bar), test.thumb);
	}
}

TEST_F(ScrollBarTest, DraggingTheThumbKeepsItsOffsetToThePointer)
{
	// Ratio mode: 4 units per pixel.
	GUI_HScrollBar ratio(Rect(0, 0, 136, 12), 400, 0, 0);
	ratio.onLButtonDown(15, 5);
	ratio.onMouseMove(25, 5, false);
	EXPECT_EQ(ratio.getValue(), 40);
	ratio.onMouseMove(500, 5, true);
	EXPECT_EQ(ratio.getValue(), 400);
	ratio.onLButtonUp(500, 5);
	ratio.onMouseMove(20, 5, true);
	EXPECT_EQ(ratio.getValue(), 400);

	// Stretched: one unit per pixel, vertically.
	GUI_VScrollBar stretched(Rect(0, 0, 12, 136), 40, 0, 0);
	stretched.onLButtonDown(5, 50);
	stretched.onMouseMove(5, 57, true);
	EXPECT_EQ(stretched.getValue(), 7);
}

TEST_F(ScrollBarTest, ValueChangesAreReportedOnceAndUnchangedValuesNotAtAll)
{
	GUI_HScrollBar bar(Rect(0, 0, 136, 12), 50, 0, 0);
	bar.setHandler(recordReport, 7);
	bar.onMouseWheel(0, 0, true);
	bar.setValue(0);
	bar.setValue(-5);
	drainEvents();
	EXPECT_TRUE(reports().empty());
	bar.setValue(60);
	bar.setValue(60);
	bar.onMouseWheel(0, 0, false);
	bar.onMouseWheel(0, 0, true);
	// A smaller maximum lowers the value and says so; without a range the value is 0 at once.
	bar.setMaximum(30);
	bar.setMaximum(0);
	drainEvents();
	EXPECT_EQ(reports(), (Reports{{7, 50}, {7, 49}, {7, 30}, {7, 0}}));
	EXPECT_EQ(bar.getValue(), 0);
	bar.setMaximum(0);
	bar.setValue(3);
	EXPECT_EQ(bar.getValue(), 0);
	drainEvents();
	EXPECT_EQ(reports().size(), 4u);
}

TEST_F(ScrollBarTest, ANewLengthRecomputesTheThumbButKeepsTheValueSilently)
{
	GUI_HScrollBar bar(Rect(0, 0, 136, 12), 80, 60, 0);
	bar.setHandler(recordReport, 1);
	bar.setRect(Rect(0, 0, 136, 12));
	// Travel 40 < 80: the thumb now moves by the ratio, half a pixel per unit.
	bar.setRect(Rect(0, 0, 76, 12));
	EXPECT_EQ(bar.getValue(), 60);
	EXPECT_EQ(thumbPictures(bar), (Pictures{{3, 220, 64, 42, 0, 12, 12}}));
	drainEvents();
	EXPECT_TRUE(reports().empty());
}

TEST_F(ScrollBarTest, HeldArrowsRepeatEvery100MsAndAHeldTrackPagesUntilTheThumbReachesThePointer)
{
	GUI_HScrollBar arrows(Rect(0, 0, 136, 12), 400, 10, 0);
	arrows.onLButtonDown(130, 5);
	EXPECT_EQ(arrows.getValue(), 11);
	g_tickStamp += 99;
	arrows.render();
	EXPECT_EQ(arrows.getValue(), 11);
	g_tickStamp += 1;
	arrows.render();
	EXPECT_EQ(arrows.getValue(), 12);
	arrows.onLButtonUp(0, 0);

	for(bool vertical : {false, true})
	{
		SCOPED_TRACE(vertical);
		// Ratio mode, thumb at 12: a press at 100 pages up by 10 until the thumb's edge reaches 100.
		Rect rect = vertical ? Rect(0, 0, 12, 136) : Rect(0, 0, 136, 12);
		GUI_HScrollBar horizontal(rect, 400, 0, 0);
		GUI_VScrollBar verticalBar(rect, 400, 0, 0);
		GUI_ScrollBar& bar = vertical ? static_cast<GUI_ScrollBar&>(verticalBar) : horizontal;
		auto at = [vertical](std::int32_t p) { return vertical ? std::make_pair(5, p) : std::make_pair(p, 5); };
		bar.onLButtonDown(at(100).first, at(100).second);
		EXPECT_EQ(bar.getValue(), 10);
		g_tickStamp += 199;
		bar.render();
		EXPECT_EQ(bar.getValue(), 10);
		for(std::int32_t step = 0; step < 35; ++step)
		{
			g_tickStamp += 200;
			bar.render();
		}
		// Value 360: the thumb's edge at 12 + 90 = 102 has passed 100, so the bar now drags.
		EXPECT_EQ(bar.getValue(), 360);
		g_tickStamp += 1000;
		bar.render();
		EXPECT_EQ(bar.getValue(), 360);
		bar.onMouseMove(at(108).first, at(108).second, true);
		EXPECT_EQ(bar.getValue(), 392);
		bar.onLButtonUp(0, 0);
	}

	// A press before the thumb pages towards 0 and turns into a drag the same way.
	GUI_HScrollBar down(Rect(0, 0, 136, 12), 40, 40, 0);
	down.onLButtonDown(20, 5);
	EXPECT_EQ(down.getValue(), 30);
	for(std::int32_t step = 0; step < 3; ++step)
	{
		g_tickStamp += 200;
		down.render();
	}
	EXPECT_EQ(down.getValue(), 0);
	down.onMouseMove(25, 5, true);
	EXPECT_EQ(down.getValue(), 5);
}

// Bars shorter than their arrows and a thumb have no travel: nothing divides by it, no float
// product overflows an integer, and no thumb can be dragged (UBSan watches the arithmetic).
TEST_F(ScrollBarTest, BarsWithoutTravelHaveNoThumbToDrag)
{
	for(std::int32_t length : {0, 10, 30, 36, 37})
	{
		SCOPED_TRACE(length);
		GUI_HScrollBar bar(Rect(0, 0, length, 12), INT_MAX, 0, 0);
		bar.setValue(INT_MAX / 2);
		bar.onLButtonDown(length / 2, 5);
		for(std::int32_t step = 0; step < 5; ++step)
		{
			g_tickStamp += 200;
			bar.render();
		}
		bar.onMouseMove(100000, 5, true);
		bar.onMouseMove(-100000, 5, true);
		bar.onLButtonUp(0, 0);
		EXPECT_GE(bar.getValue(), 0);
		EXPECT_LE(bar.getValue(), INT_MAX);
	}
	// Steps from the largest value stay within it.
	GUI_HScrollBar full(Rect(0, 0, 136, 12), INT_MAX, INT_MAX, 0);
	full.onMouseWheel(0, 0, false);
	full.onLButtonDown(130, 5);
	EXPECT_EQ(full.getValue(), INT_MAX);
	// One pixel of travel and a huge maximum: a drag far out stays at the ends of the range.
	GUI_HScrollBar thin(Rect(0, 0, 37, 12), INT_MAX, 0, 0);
	thin.onLButtonDown(13, 5);
	thin.onMouseMove(1000000, 5, true);
	EXPECT_EQ(thin.getValue(), INT_MAX);
	thin.onMouseMove(-1000000, 5, true);
	EXPECT_EQ(thin.getValue(), 0);
}
}
