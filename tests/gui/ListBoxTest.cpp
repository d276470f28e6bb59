#include "GuiFixture.h"

#include "engine/Globals.h"
#include "gui/GUI_ListBox.h"

namespace
{
typedef std::vector<std::pair<std::uint32_t, std::int32_t>> Reports;

class ListBoxTest : public GuiTest
{
protected:
	// Four rows of 12 pixels: (4 * 12 + 4) high.
	GUI_ListBox* filled(std::int32_t count)
	{
		m_box.reset(new GUI_ListBox(Rect(0, 0, 100, 52), 0));
		for(std::int32_t i = 0; i < count; ++i)
			m_box->addItem("item " + std::to_string(i));
		m_box->setHandler(recordReport, 4);
		return m_box.get();
	}

	std::unique_ptr<GUI_ListBox> m_box;
};

TEST_F(ListBoxTest, SelectionIsClampedAndCentredWhereTheListAllows)
{
	GUI_ListBox* box = filled(10);
	EXPECT_EQ(box->getSelection(), -1);
	EXPECT_EQ(box->getScrollBar().getMaximum(), 6);
	box->setSelection(9);
	EXPECT_EQ(box->getScrollBar().getValue(), 6);
	box->setSelection(0);
	EXPECT_EQ(box->getScrollBar().getValue(), 0);
	box->setSelection(2147483647);
	EXPECT_EQ(box->getSelection(), 9);
	box->setSelection(5);
	EXPECT_EQ(box->getScrollBar().getValue(), 3);
	drainEvents();
	EXPECT_EQ(reports(), (Reports{{4, 9}, {4, 0}, {4, 9}, {4, 5}}));

	GUI_ListBox* empty = filled(0);
	empty->setSelection(3);
	EXPECT_EQ(empty->getSelection(), 0);
}

TEST_F(ListBoxTest, UpAndDownReportEvenAtTheEnds)
{
	GUI_ListBox* box = filled(6);
	box->onKeyDown(keyEvent(SDLK_UP));
	for(std::int32_t i = 0; i < 6; ++i)
		box->onKeyDown(keyEvent(SDLK_DOWN));
	EXPECT_EQ(box->getScrollBar().getValue(), 2);
	box->onKeyDown(keyEvent(SDLK_UP));
	drainEvents();
	EXPECT_EQ(reports(), (Reports{{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 5}, {4, 4}}));

	reports().clear();
	GUI_ListBox* empty = filled(0);
	empty->onKeyDown(keyEvent(SDLK_DOWN));
	drainEvents();
	EXPECT_EQ(reports(), (Reports{{4, 0}}));
}

TEST_F(ListBoxTest, ASecondClickOnTheSameRowWithinASecondIsADoubleClick)
{
	GUI_ListBox* box = filled(6);
	// Row 2 lies at y 26 to 37.
	box->onLButtonDown(10, 30);
	box->onLButtonUp(10, 30);
	g_tickStamp += 999;
	box->onLButtonDown(10, 30);
	box->onLButtonUp(10, 30);
	g_tickStamp += 500;
	box->onLButtonDown(10, 20);
	box->onLButtonUp(10, 20);
	g_tickStamp += 1000;
	box->onLButtonDown(10, 20);
	box->onLButtonUp(10, 20);
	drainEvents();
	EXPECT_EQ(reports(), (Reports{{4, 2}, {4, 2}, {4, -3}, {4, 1}, {4, 1}}));

	// The second click needs the row selected and the last click less than a second ago, not
	// the same row twice: a key may move the selection in between.
	reports().clear();
	g_tickStamp += 5000;
	box->onLButtonDown(10, 30);
	box->onLButtonUp(10, 30);
	box->onKeyDown(keyEvent(SDLK_UP));
	g_tickStamp += 500;
	box->onLButtonDown(10, 20);
	box->onLButtonUp(10, 20);
	drainEvents();
	EXPECT_EQ(reports(), (Reports{{4, 2}, {4, 1}, {4, 1}, {4, -2}}));
}

TEST_F(ListBoxTest, ADoubleClickHoldsAcrossTheTickCounterWrapAndNeedsAFirstClick)
{
	// The second click comes 100 ms after the first, the deadline lying past the wrap or not.
	for(std::uint32_t start : {0xfffffe00u, 0xffffff9cu, 0x7ffffe00u, 5u})
	{
		SCOPED_TRACE(start);
		reports().clear();
		GUI_ListBox* box = filled(6);
		g_tickStamp = start;
		box->onLButtonDown(10, 30);
		box->onLButtonUp(10, 30);
		g_tickStamp += 100;
		box->onLButtonDown(10, 30);
		box->onLButtonUp(10, 30);
		drainEvents();
		EXPECT_EQ(reports(), (Reports{{4, 2}, {4, 2}, {4, -3}}));
	}

	// A row chosen by the keyboard takes a click, however late the tick, as a single one.
	reports().clear();
	GUI_ListBox* box = filled(6);
	g_tickStamp = 0x90000000u;
	box->setSelection(2);
	box->onLButtonDown(10, 30);
	box->onLButtonUp(10, 30);
	drainEvents();
	EXPECT_EQ(reports(), (Reports{{4, 2}, {4, 2}}));
}

TEST_F(ListBoxTest, RemovingTheLastItemMovesTheSelectionBackAndRowsRemovedAboveShowTheRest)
{
	GUI_ListBox* box = filled(8);
	box->setSelection(7);
	box->removeItem(7);
	EXPECT_EQ(box->getSelection(), 6);
	drainEvents();
	EXPECT_EQ(reports(), (Reports{{4, 7}, {4, 6}}));

	// Scrolled to row 3 of 7 with the last row selected; removing rows from the top clears the
	// range: the rows left show from the first, and the selection stays within them.
	reports().clear();
	for(std::int32_t i = 0; i < 4; ++i)
		box->removeItem(0);
	EXPECT_EQ(box->getScrollBar().getMaximum(), 0);
	EXPECT_EQ(box->getScrollBar().getValue(), 0);
	EXPECT_EQ(box->getSelection(), 2);
	drainEvents();
	EXPECT_EQ(reports(), (Reports{{4, 5}, {4, 4}, {4, 3}, {4, 2}}));
	box->render();
	std::vector<std::string> texts;
	for(const auto& drawn : drawnTexts())
		texts.push_back(std::get<2>(drawn));
	EXPECT_EQ(texts, (std::vector<std::string>{"item 4", "item 5", "item 6"}));

	// A shorter list scrolled to its end shows the rows that still fit.
	GUI_ListBox* scrolled = filled(10);
	scrolled->setSelection(9);
	scrolled->removeItem(0);
	scrolled->removeItem(0);
	EXPECT_EQ(scrolled->getScrollBar().getValue(), 4);
	EXPECT_EQ(scrolled->getSelection(), 7);

	GUI_ListBox* single = filled(1);
	single->setSelection(0);
	single->removeItem(0);
	EXPECT_EQ(single->getSelection(), 0);
	EXPECT_TRUE(single->getItems().empty());
	single->render();
}
}
