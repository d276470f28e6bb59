/*
 * Keeps rows of text, one selected index and a scroll bar whose value is the first shown row.
 * Keys, presses and setSelection change the index and then tell the handler through report.
 * Adding, removing and resizing pass through updateRange, so the bar's maximum follows the row
 * count. A press can arm a double click, which the release then reports.
 */
#include "gui/GUI_ListBox.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "gui/ThinFrame.h"

#include <algorithm>

namespace
{
const std::int32_t ROW_HEIGHT = 12;
const std::uint32_t DOUBLE_CLICK_MS = 1000;
}

GUI_ListBox::GUI_ListBox(const Rect& rect, std::int32_t elementId)
{
	setRect(rect);
	m_id = elementId;
}

void GUI_ListBox::report(std::int32_t value)
{
	if(m_handler)
		pushGuiEvent(m_handler, m_eventId, value);
}

void GUI_ListBox::updateRange()
{
	m_scrollBar.setMaximum(itemCount() - m_visibleRows);
}

void GUI_ListBox::addItem(const std::string& text)
{
	m_items.push_back(text);
	updateRange();
}

void GUI_ListBox::setItem(std::int32_t index, const std::string& text)
{
	if(index >= 0 && index < itemCount())
		m_items[size_t(index)] = text;
}

void GUI_ListBox::removeItem(std::int32_t index)
{
	if(index == itemCount() - 1)
		setSelection(m_selection - 1);
	if(index < 0 || index >= itemCount())
		return;
	m_items.erase(m_items.begin() + index);
	updateRange();
	// Rows removed above the selection would leave it past the end of the list.
	if(m_selection >= itemCount() && m_selection > 0)
	{
		// With five rows and row 4 selected, removing row 1 leaves four rows, so the selection
		// becomes 3 and is reported.
		m_selection = clampIndex(m_selection);
		report(m_selection);
	}
}

void GUI_ListBox::setSelection(std::int32_t index)
{
	std::int32_t previous = m_selection;
	m_selection = clampIndex(index);
	// With 10 visible rows, selecting row 20 asks for row 15 at the top.
	m_scrollBar.setValue(m_selection - m_visibleRows / 2);
	if(m_selection != previous)
		report(m_selection);
}

void GUI_ListBox::setRect(const Rect& rect)
{
	if(rect == m_rect)
		return;
	placeScrollBar(rect);
	m_rect = rect;
	m_visibleRows = (rect.h - 4) / ROW_HEIGHT;
	updateRange();
}

// Up and Down report the selection even when it stays, at either end of the list.
void GUI_ListBox::onKeyDown(const SDL_KeyboardEvent& event)
{
	SDL_Keycode key = event.keysym.sym;
	if(key == SDLK_DOWN)
	{
		m_selection = clampIndex(m_selection + 1);
		// Scrolls just far enough to make the row the last visible one: with 10 visible rows at
		// value 0, row 10 needs value 1.
		if(m_scrollBar.getValue() < m_selection - m_visibleRows + 1)
			m_scrollBar.setValue(m_selection - m_visibleRows + 1);
	}
	else if(key == SDLK_UP)
	{
		m_selection = clampIndex(m_selection - 1);
		if(m_selection < m_scrollBar.getValue())
			m_scrollBar.setValue(m_selection);
	}
	else
		return;
	report(m_selection);
}

void GUI_ListBox::pressRows(std::int32_t x, std::int32_t y)
{
	if(!Rect(m_rect.x + 2, m_rect.y + 2, m_rect.w - 16, m_rect.h - 4).contains(x, y))
		return;
	std::int32_t top = m_rect.y + 2;
	for(std::int32_t row = m_scrollBar.getValue(); row < itemCount() && top <= m_rect.y + m_rect.h - 16;
		++row, top += ROW_HEIGHT)
	{
		if(!Rect(m_rect.x + 2, top, m_rect.w - 16, ROW_HEIGHT).contains(x, y))
			continue;
		// Before the first click there is no deadline to hold.
		if(m_selection == row && m_clicked && g_tickStamp < m_doubleClickDeadline)
			m_doubleClickArmed = true;
		m_selection = row;
		m_clicked = true;
		// Each click restarts the second, so a third quick click arms again.
		m_doubleClickDeadline = g_tickStamp + DOUBLE_CLICK_MS;
		report(row);
		return;
	}
}

void GUI_ListBox::cancelPress()
{
	ScrollingRows::cancelPress();
	// A cancelled press must not be reported as a double click by a later release.
	m_doubleClickArmed = false;
}

void GUI_ListBox::releaseRows()
{
	if(!m_doubleClickArmed)
		return;
	m_doubleClickArmed = false;
	// Row 3 is sent as -4, so the sign alone tells a double click from a selection.
	report(~m_selection);
}

void GUI_ListBox::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	std::int32_t X = m_rect.x;
	std::int32_t Y = m_rect.y;
	drawThinFrame(m_rect);
	surface->fillRect(X + 1, Y + 1, m_rect.w - 14, m_rect.h - 2, 64, 64, 64, 255);
	surface->setClipRect(X + 2, Y + 2, m_rect.w - 16, m_rect.h - 4);
	std::int32_t top = Y + 2;
	for(std::int32_t row = m_scrollBar.getValue(); row < itemCount() && top <= Y + m_rect.h - 16;
		++row, top += ROW_HEIGHT)
	{
		const std::string& text = m_items[size_t(row)];
		if(row == m_selection)
		{
			surface->fillRect(X + 2, top, m_rect.w - 16, ROW_HEIGHT, 112, 112, 112, 255);
			g_engine.drawText(0, X + 3, top + 1, text, 255, 255, 255, 0);
		}
		else
			g_engine.drawText(0, X + 3, top + 1, text, 175, 175, 175, 0);
	}
	// The bar lies to the right of the clipped rows, so the clip must end before it is drawn.
	surface->resetClipRect();
	m_scrollBar.render();
}
