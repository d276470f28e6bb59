#pragma once

#include "foundation/TickStamp.h"
#include "foundation/UserEvents.h"
#include "gui/ScrollingRows.h"

#include <cstdint>
#include <string>
#include <vector>

// A list of text rows, 12 pixels each, with a scroll bar at the right edge and one selected row.
// Clicks and the Up and Down keys select; the handler hears the selected row, and a click on the
// selected row within a second of the last click is reported on its release as the row's bitwise
// complement (-1 for row 0). The selection is -1 only until the first selection; readers check it
// against the item count, because an empty list selects row 0.
class GUI_ListBox : public ScrollingRows<GUI_Element>
{
public:
	GUI_ListBox(const Rect& rect, std::int32_t elementId);

	void addItem(const std::string& text);
	// Ignored outside the list.
	void setItem(std::int32_t index, const std::string& text);
	void removeItem(std::int32_t index);
	// Clamped into the list, then scrolled to the middle of the view where the list allows.
	void setSelection(std::int32_t index);
	std::int32_t getSelection() const { return m_selection; }
	const std::vector<std::string>& getItems() const { return m_items; }
	void setHandler(GuiEventHandler handler, std::uint32_t eventId)
	{
		m_handler = handler;
		m_eventId = eventId;
	}

	void setRect(const Rect& rect) override;
	void onKeyDown(const SDL_KeyboardEvent& event) override;
	void render() override;
	void cancelPress() override;

protected:
	void pressRows(std::int32_t x, std::int32_t y) override;
	void releaseRows() override;

private:
	std::int32_t itemCount() const { return std::int32_t(m_items.size()); }
	std::int32_t clampIndex(std::int32_t index) const { return std::max(0, std::min(itemCount() - 1, index)); }
	void updateRange();
	void report(std::int32_t value);

	GuiEventHandler m_handler = nullptr;
	std::vector<std::string> m_items;
	std::uint32_t m_eventId = 0;
	TickStamp m_doubleClickDeadline = 0;
	bool m_clicked = false; // the deadline belongs to a click

	std::int32_t m_visibleRows = 0;
	std::int32_t m_selection = -1;
	bool m_doubleClickArmed = false;
};
