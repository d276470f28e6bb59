#pragma once

#include "gui/ScrollingRows.h"

#include <cstdint>

// Scrolling rows of selectable text (the multi-line box and the console): a press beside the bar
// starts a selection at the text position under the pointer, moves drag it and the release ends it.
// The widget gives the position under a point through positionUnder, its rows brought up to date.
template<class Base>
class ScrollingText : public ScrollingRows<Base>
{
public:
	using ScrollingRows<Base>::ScrollingRows;

protected:
	virtual std::uint32_t positionUnder(std::int32_t x, std::int32_t y) = 0;

	void pressRows(std::int32_t x, std::int32_t y) override { this->startDrag(positionUnder(x, y)); }
	void dragRows(std::int32_t x, std::int32_t y) override
	{
		if(this->m_dragging)
			this->dragTo(positionUnder(x, y));
	}
	void releaseRows() override { this->m_dragging = false; }
};
