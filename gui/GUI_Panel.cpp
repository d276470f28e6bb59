/*
 * Stacks windows by their docked heights and keeps two derived values, the y of the free area and
 * its height, which layoutWindows recomputes from the rect and the list. makeRoom and resizeWindow
 * change heights first and lay out afterwards, except that a resized bottom window adjusts both
 * values directly. Docking takes two steps, since tryAddWindow only settles sizes and addWindow or
 * insertWindowAt puts the window into the list. Presses go to the window under the pointer,
 * releases and moves to the whole stack.
 */
#include "gui/GUI_Panel.h"

#include "engine/Engine.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/Skin.h"

#include <algorithm>

namespace
{
const std::int32_t BORDER = 2;
const std::int32_t MINIMISED_HEIGHT = 20;
}

GUI_Panel::GUI_Panel(const Rect& rect, std::int32_t panelId) : m_panelId(panelId)
{
	setRect(rect);
}

GUI_Panel::~GUI_Panel()
{
	deleteAllWindows();
}

void GUI_Panel::setRect(const Rect& rect)
{
	m_rect = rect;
	layoutWindows();
}

void GUI_Panel::layoutWindows()
{
	std::int32_t x = m_rect.x + BORDER;
	m_nextY = m_rect.y + BORDER;
	// A panel at y 100 with height 300 and windows of 80 and 60 places them at 102 and 182,
	// leaving the free area at 242 with height 156.
	m_freeHeight = m_rect.h - 2 * BORDER;
	for(GUI_PanelWindow* window : m_windows)
	{
		const Rect& docked = window->getDockedRect();
		window->setRect(Rect(x, m_nextY, docked.w, docked.h), true);
		m_nextY += docked.h;
		m_freeHeight -= docked.h;
	}
}

void GUI_Panel::addWindow(GUI_PanelWindow* window)
{
	m_windows.push_back(window);
	layoutWindows();
}

void GUI_Panel::insertWindowAt(GUI_PanelWindow* window, std::int32_t, std::int32_t y)
{
	// Taken out first, the window is neither listed twice nor compared with itself; the others
	// keep the docked rects of the last layout.
	m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
	// With middles at 140 and 210, y 150 puts the window before the second; below every middle it
	// goes to the end.
	auto place = std::find_if(m_windows.begin(), m_windows.end(), [y](GUI_PanelWindow* other) {
		const Rect& docked = other->getDockedRect();
		return docked.y + docked.h / 2 > y;
	});
	m_windows.insert(place, window);
	layoutWindows();
}

void GUI_Panel::removeWindow(GUI_PanelWindow* window, bool deleteWindow)
{
	auto it = std::find(m_windows.begin(), m_windows.end(), window);
	if(it != m_windows.end())
		m_windows.erase(it);
	if(deleteWindow)
		delete window;
	layoutWindows();
}

// Each window leaves the list before its destructor runs its close handler.
void GUI_Panel::deleteAllWindows()
{
	// Taking the front anew each time keeps the loop valid when a close handler changes the list.
	while(!m_windows.empty())
	{
		GUI_PanelWindow* window = m_windows.front();
		m_windows.erase(m_windows.begin());
		delete window;
	}
}

void GUI_Panel::closeBottomWindow()
{
	GUI_PanelWindow* window = m_windows.back();
	m_windows.pop_back();
	delete window;
}

GUI_PanelWindow* GUI_Panel::findWindow(std::int32_t panelWindowId) const
{
	for(GUI_PanelWindow* window : m_windows)
		if(window->getId() == panelWindowId)
			return window;
	return nullptr;
}

bool GUI_Panel::makeRoom(std::int32_t height)
{
	if(m_rect.h - 2 * BORDER < height)
		return false;
	if(m_freeHeight >= height)
		return true;
	std::int32_t shrinkable = m_freeHeight;
	// A window already below its minimum counts as 0 instead of lowering the sum.
	for(GUI_PanelWindow* window : m_windows)
		shrinkable += std::max(0, window->getDockedRect().h - window->getMinHeight());
	std::int32_t needed = height - m_freeHeight;
	if(shrinkable < height)
	{
		while(needed > 0 && !m_windows.empty())
		{
			needed -= m_windows.back()->getDockedRect().h;
			closeBottomWindow();
		}
	}
	else
	{
		// For a height of 100 with 30 free, 70 is needed: a bottom window with 50 to spare gives
		// 50 and the next one 20.
		for(auto it = m_windows.rbegin(); it != m_windows.rend() && needed >= 1; ++it)
		{
			const Rect& docked = (*it)->getDockedRect();
			std::int32_t spare = docked.h - (*it)->getMinHeight();
			if(spare <= 0)
				continue;
			std::int32_t take = std::min(needed, spare);
			(*it)->setSize(docked.w, docked.h - take);
			needed -= take;
		}
	}
	layoutWindows();
	return true;
}

bool GUI_Panel::tryAddWindow(GUI_PanelWindow* window)
{
	if(m_panelId == 1)
		return false;
	std::int32_t minimum = window->getMinHeight();
	Rect docked = window->getDockedRect();
	// A window that can fit takes the whole free height: with minimum 60 and 150 free it becomes
	// 150 high, whatever it was before.
	if(m_freeHeight >= minimum)
	{
		window->setSize(docked.w, m_freeHeight);
		return true;
	}
	if(minimum < docked.h)
	{
		window->setSize(docked.w, minimum);
		return makeRoom(minimum);
	}
	return makeRoom(docked.h);
}

void GUI_Panel::resizeWindow(GUI_PanelWindow* window, std::int32_t width, std::int32_t height)
{
	auto self = std::find(m_windows.begin(), m_windows.end(), window);
	if(self == m_windows.end())
		return;
	std::int32_t current = window->getDockedRect().h;
	std::int32_t minimum = window->getMinHeight();
	std::int32_t maximum = window->getMaxHeight();
	bool bottom = self + 1 == m_windows.end();
	if(height == current)
		return;
	if(height < current)
	{
		if(current <= minimum)
			return;
		// From 200 down to 50 with a minimum of 80, only 120 is given and the window ends at 80.
		std::int32_t given = current - std::max(height, minimum);
		window->setSize(width, current - given);
		if(bottom)
		{
			// Nothing lies below, so the two values are moved by hand and no other window needs a
			// new place.
			m_nextY -= given;
			m_freeHeight += given;
			return;
		}
		// A minimised bottom window stays minimised; the height then becomes free height.
		GUI_PanelWindow* last = m_windows.back();
		const Rect& lastRect = last->getDockedRect();
		if(lastRect.h >= MINIMISED_HEIGHT)
		{
			std::int32_t grown = lastRect.h + given;
			// A maximum of 0 means no limit; what a real one cuts off becomes free height in
			// layoutWindows.
			if(last->getMaxHeight() != 0)
				grown = std::min(grown, last->getMaxHeight());
			last->setSize(lastRect.w, grown);
		}
		layoutWindows();
		return;
	}
	if(bottom)
	{
		// With 100 now and 40 free, a wish for 200 ends at 140; a negative free height allows no
		// growth.
		std::int32_t limit = m_freeHeight + current;
		if(maximum != 0)
			limit = std::min(limit, maximum);
		if(current < limit)
		{
			std::int32_t grown = std::min(height, limit);
			window->setSize(width, grown);
			m_nextY += grown - current;
			m_freeHeight -= grown - current;
		}
		return;
	}
	std::int32_t target = maximum != 0 ? std::min(height, maximum) : height;
	std::int32_t need = target - current;
	if(m_freeHeight > 0)
	{
		std::int32_t take = std::min(need, m_freeHeight);
		need -= take;
		current += take;
	}
	// The bottom window gives first, and the walk stops at the resized window, so those above it
	// keep their heights. Growing from 100 to 180 with 30 free leaves 50 to find; spares of 20 and
	// 40 below give 20 and 30.
	for(auto it = m_windows.end() - 1; need > 0 && it != self; --it)
	{
		const Rect& docked = (*it)->getDockedRect();
		std::int32_t spare = docked.h - (*it)->getMinHeight();
		if(spare <= 0)
			continue;
		std::int32_t take = std::min(need, spare);
		(*it)->setSize(docked.w, docked.h - take);
		need -= take;
		current += take;
	}
	// By now current has grown by what was really obtained, which may be less than asked for.
	window->setSize(width, current);
	layoutWindows();
}

GUI_PanelWindow* GUI_Panel::windowAt(std::int32_t x, std::int32_t y) const
{
	for(GUI_PanelWindow* window : m_windows)
		if(window->containsPoint(x, y))
			return window;
	return nullptr;
}

ItemUI* GUI_Panel::hitTest(std::int32_t x, std::int32_t y)
{
	GUI_PanelWindow* window = windowAt(x, y);
	return window ? window->hitTest(x, y) : nullptr;
}

void GUI_Panel::onLButtonDown(std::int32_t x, std::int32_t y)
{
	if(GUI_PanelWindow* window = windowAt(x, y))
		window->onLButtonDown(x, y);
}

void GUI_Panel::onRButtonDown(std::int32_t x, std::int32_t y)
{
	if(GUI_PanelWindow* window = windowAt(x, y))
		window->onRButtonDown(x, y);
}

void GUI_Panel::onMouseWheel(std::int32_t x, std::int32_t y, bool up)
{
	if(GUI_PanelWindow* window = windowAt(x, y))
		window->onMouseWheel(x, y, up);
}

template <typename Call>
void GUI_Panel::forEachLiveWindow(Call call)
{
	// Serials are gathered before the first call, so a handler may change the list without
	// breaking the loop, and a window added meanwhile is not called.
	std::vector<std::uint64_t> serials;
	for(GUI_PanelWindow* window : m_windows)
		serials.push_back(window->getSerial());
	for(std::uint64_t serial : serials)
		if(GUI_PanelWindow* window = GUI_PanelWindow::findLive(serial))
			call(*window);
}

// Releases and moves reach every window, so a dragged or resized one follows the pointer anywhere.
void GUI_Panel::onLButtonUp(std::int32_t x, std::int32_t y)
{
	forEachLiveWindow([x, y](GUI_PanelWindow& window) { window.onLButtonUp(x, y); });
}

void GUI_Panel::onRButtonUp(std::int32_t x, std::int32_t y)
{
	forEachLiveWindow([x, y](GUI_PanelWindow& window) { window.onRButtonUp(x, y); });
}

void GUI_Panel::cancelPress()
{
	// Walks the list itself, as onMouseMove does, so the window's method must not add or close
	// windows.
	for(GUI_PanelWindow* window : m_windows)
		window->cancelPress();
}

void GUI_Panel::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	for(GUI_PanelWindow* window : m_windows)
		window->onMouseMove(x, y, inside);
}

void GUI_Panel::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	std::int32_t x = m_rect.x;
	std::int32_t y = m_rect.y;
	std::int32_t w = m_rect.w;
	std::int32_t h = m_rect.h;
	// The top strip covers the upper left corner and the bottom strip the lower right one, so only
	// the other two need their own 2 by 2 pictures.
	surface->drawPicture(SKIN_SHEET, 308, 198, x + w - 2, y, 2, 2);
	surface->drawPictureTiled(SKIN_SHEET, 0, 98, 2, 96, x + w - 2, y + 2, 2, h - 4);
	surface->drawPicture(SKIN_SHEET, 308, 198, x, y + h - 2, 2, 2);
	surface->drawPictureTiled(SKIN_SHEET, 276, 0, 2, 96, x, y + 2, 2, h - 4);
	surface->drawPictureTiled(SKIN_SHEET, 210, 198, 96, 2, x, y, w - 2, 2);
	surface->drawPictureTiled(SKIN_SHEET, 0, 96, 96, 2, x + 2, y + h - 2, w - 2, 2);
	if(m_freeHeight > 0)
		surface->drawPictureTiled(SKIN_SHEET, 0, 0, 96, 96, x + 2, m_nextY, w - 4, m_freeHeight);
	GUI_PanelWindow* dragged = g_engine.getDraggedPanelWindow();
	for(GUI_PanelWindow* window : m_windows)
		if(window != dragged)
			window->render();
}
