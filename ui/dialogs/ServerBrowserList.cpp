/*
 * Draws the server rows and turns mouse presses on them into a selection or an opened web page.
 * The selection and the double-click deadline live in the shared ServerBrowserState, because
 * rebuildServerList replaces the row objects while browsing goes on. A row itself keeps only its
 * labels and, between press and release, whether to open the page.
 */
#include "ui/dialogs/ServerBrowserList.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/PlatformHelpers.h"
#include "ui/dialogs/ServerBrowser.h"

namespace
{
const std::int32_t COLUMN_WIDTH = 100;
const std::uint32_t DOUBLE_CLICK_MS = 1000;
}

void GUI_ServerBrowserContainer::render()
{
	GUI_Container::render();
	Surface* surface = g_engine.getSurface().get();
	if(!surface || !isVisible())
		return;
	for(std::int32_t column = 1; column < std::int32_t(GUI_ServerBrowserEntry::COLUMN_COUNT); ++column)
		surface->drawPictureTiled(3, 258, 0, 2, 96, m_rect.x + column * COLUMN_WIDTH - 2, m_rect.y, 2, m_rect.h);
}

GUI_ServerBrowserEntry::GUI_ServerBrowserEntry(const Rect& rect, std::int32_t elementId)
	: m_columns{GUI_DynamicLabel(Rect(), "", 0, 180, 180, 180), GUI_DynamicLabel(Rect(), "", 0, 180, 180, 180),
		  GUI_DynamicLabel(Rect(), "", 0, 180, 180, 180), GUI_DynamicLabel(Rect(), "", 0, 180, 180, 180),
		  GUI_DynamicLabel(Rect(), "", 0, 180, 180, 180), GUI_DynamicLabel(Rect(), "", 0, 180, 180, 180)}
{
	m_id = elementId;
	setRect(rect);
}

void GUI_ServerBrowserEntry::setRect(const Rect& rect)
{
	m_rect = rect;
	for(size_t column = 0; column < COLUMN_COUNT; ++column)
		m_columns[column].setRect(Rect(rect.x + COLUMN_WIDTH * std::int32_t(column), rect.y + 5, 90, rect.h - 6));
}

void GUI_ServerBrowserEntry::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	// Only the column under the pointer gets the move, so only its tooltip can show.
	for(GUI_DynamicLabel& column : m_columns)
	{
		if(column.getRect().contains(x, y))
		{
			column.onMouseMove(x, y, inside);
			return;
		}
	}
}

void GUI_ServerBrowserEntry::onLButtonDown(std::int32_t, std::int32_t)
{
	ServerBrowserState& state = serverBrowserState();
	// The test needs the old deadline and selection, so it comes before both are overwritten. A
	// press at tick 5000 sets the deadline to 6000: the same row pressed at 5999 opens the page,
	// at 6000 it is only selected again.
	if(g_tickStamp < state.m_doubleClickDeadline && m_id == state.m_selection)
		m_openPage = true;
	state.m_doubleClickDeadline = g_tickStamp + DOUBLE_CLICK_MS;
	state.m_selection = m_id;
}

void GUI_ServerBrowserEntry::onLButtonUp(std::int32_t, std::int32_t)
{
	if(!m_openPage)
		return;
	m_openPage = false;
	// The address was checked to be a server's, with an optional port, when the page was read.
	openUrl(serverPageAddress(m_columns[0].getFullText()));
}

void GUI_ServerBrowserEntry::render()
{
	Surface* surface = g_engine.getSurface().get();
	// Filled before the labels render, or the highlight would cover their text.
	if(surface && m_id == serverBrowserState().m_selection)
		surface->fillRect(m_rect.x - 4, m_rect.y, m_rect.w - 4, m_rect.h, 112, 112, 112, 255);
	for(GUI_DynamicLabel& column : m_columns)
		column.render();
}
