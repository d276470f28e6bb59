#pragma once

#include "foundation/Rect.h"

#include <cstdint>
#include <vector>

class GUI_PanelWindow;
struct ItemUI;

// One column of the side bar: panel windows stacked from top to bottom without gaps inside a
// 2-pixel frame. It owns its windows, lays them out by their docked rects, makes room for new
// ones by shrinking or closing windows from the bottom, moves a dropped window to its new place,
// resizes a window at the cost of the windows below it, and draws its frame, the free area below
// the windows and the windows (all but the one being dragged, which the engine draws on top).
//
// Ids: 1 and 2 the fixed parts of the right-hand column (1 above 2), 1000 + n further right-hand
// panels, 2000 + n left-hand ones. A window that the panel closes leaves the list before it is
// deleted, so its close handler never meets it in the panel.
class GUI_Panel
{
public:
	GUI_Panel(const Rect& rect, std::int32_t panelId);
	~GUI_Panel();
	GUI_Panel(const GUI_Panel&) = delete;
	GUI_Panel& operator=(const GUI_Panel&) = delete;

	std::int32_t getId() const { return m_panelId; }
	const Rect& getRect() const { return m_rect; }
	const std::vector<GUI_PanelWindow*>& getWindows() const { return m_windows; }
	// Negative when the windows do not fit.
	std::int32_t getFreeHeight() const { return m_freeHeight; }
	std::int32_t getNextY() const { return m_nextY; }
	bool containsPoint(std::int32_t x, std::int32_t y) const { return m_rect.contains(x, y); }

	// Lays the windows out in the new rect; the free height may turn negative.
	void setRect(const Rect& rect);
	void layoutWindows();
	// Appends at the bottom without checking the room and without setting the window's panel.
	void addWindow(GUI_PanelWindow* window);
	// Moves the window before the first other window whose docked middle lies below y.
	void insertWindowAt(GUI_PanelWindow* window, std::int32_t x, std::int32_t y);
	void removeWindow(GUI_PanelWindow* window, bool deleteWindow);
	void deleteAllWindows();
	GUI_PanelWindow* findWindow(std::int32_t panelWindowId) const;
	// Frees at least the height by shrinking windows from the bottom up to their minimum heights,
	// or, when that cannot suffice, by closing windows from the bottom. False, with nothing
	// changed, when the panel could never hold that much.
	bool makeRoom(std::int32_t height);
	// Fits a window about to be docked here into the free height or makes room for it; panel 1
	// takes no windows this way.
	bool tryAddWindow(GUI_PanelWindow* window);
	// A docked window's new height within its minimum and maximum; height it gives up goes to the
	// bottom window or the free area, height it wants comes from the free area and then from the
	// windows below it.
	void resizeWindow(GUI_PanelWindow* window, std::int32_t width, std::int32_t height);

	ItemUI* hitTest(std::int32_t x, std::int32_t y);
	void onLButtonDown(std::int32_t x, std::int32_t y);
	void onLButtonUp(std::int32_t x, std::int32_t y);
	void onRButtonDown(std::int32_t x, std::int32_t y);
	void onRButtonUp(std::int32_t x, std::int32_t y);
	// Ends a press without a release in every window, as GUI_Element::cancelPress.
	void cancelPress();
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside);
	void onMouseWheel(std::int32_t x, std::int32_t y, bool up);
	void render();

private:
	// Calls call on each window of the panel that is still live when its turn comes: a window's
	// handler may close other windows, and a new one may take a closed one's address.
	template <typename Call>
	void forEachLiveWindow(Call call);

	GUI_PanelWindow* windowAt(std::int32_t x, std::int32_t y) const;
	// Takes the bottom window out of the list and deletes it.
	void closeBottomWindow();

	std::vector<GUI_PanelWindow*> m_windows;
	Rect m_rect;
	std::int32_t m_nextY = 0;
	std::int32_t m_freeHeight = 0;
	std::int32_t m_panelId;
};
