#pragma once

#include "gui/GUI_ScrollBar.h"

#include <cstdint>
#include <utility>

// A widget of rows with a vertical scroll bar inside its right edge: the list box, the multi-line
// box and the console. The bar takes the presses on it and hears every release and move, so a drag
// of its thumb goes on outside it; one wheel step scrolls one row. The widget handles the presses
// beside the bar, the moves and the releases through pressRows, dragRows and releaseRows, and
// places and draws the bar itself.
template<class Base>
class ScrollingRows : public Base
{
public:
	template<typename... Arguments>
	explicit ScrollingRows(Arguments&&... arguments)
		: Base(std::forward<Arguments>(arguments)...), m_scrollBar(Rect(), 0, 0, 0)
	{
	}

	GUI_VScrollBar& getScrollBar() { return m_scrollBar; }

	void onLButtonDown(std::int32_t x, std::int32_t y) override
	{
		if(m_scrollBar.containsPoint(x, y))
			m_scrollBar.onLButtonDown(x, y);
		else
			pressRows(x, y);
	}
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override
	{
		m_scrollBar.onMouseMove(x, y, inside);
		dragRows(x, y);
	}
	void onLButtonUp(std::int32_t x, std::int32_t y) override
	{
		m_scrollBar.onLButtonUp(x, y);
		releaseRows();
	}
	void cancelPress() override
	{
		m_scrollBar.cancelPress();
		Base::cancelPress();
	}
	void onMouseWheel(std::int32_t, std::int32_t, bool up) override
	{
		m_scrollBar.setValue(m_scrollBar.getValue() + (up ? -1 : 1));
	}

protected:
	// 12 pixels wide, one pixel inside the right, top and bottom edges of the widget's rect.
	void placeScrollBar(const Rect& rect) { m_scrollBar.setRect(Rect(rect.x + rect.w - 13, rect.y + 1, 12, rect.h - 2)); }
	virtual void pressRows(std::int32_t x, std::int32_t y) = 0;
	virtual void dragRows(std::int32_t, std::int32_t) {}
	virtual void releaseRows() {}

	GUI_VScrollBar m_scrollBar;
};
