#pragma once

#include "foundation/Rect.h"
#include "foundation/UserEvents.h"
#include "gui/ChildList.h"

#include <cstdint>

class GUI_Panel;
struct ItemUI;

// A window docked in a side panel: the inventory, the minimap, the battle list, an open container
// and the like. It owns its widgets (their rects are relative to the window when added), can be
// dragged to another place in its panel or, when free-moving, into another panel, and when
// resizable has a grip along its bottom 4 pixels. A window less than 20 pixels high is minimised.
//
// The docked rect is the window's slot in its panel; the shown rect is where it is drawn and
// differs only while it is dragged. Dragging and resizing only ask: every pointer move queues a
// drop or resize request that the engine carries out later through the panel. A queued request
// may outlive the window, so it names the window by serial number and the engine resolves it with
// findLive.
//
// The handler hears the new width and height after setSize, and exactly once, synchronously from
// the destructor, the closed event with the last height (the saved one when minimised).
class GUI_PanelWindow
{
public:
	GUI_PanelWindow(const Rect& rect, bool resizable, std::int32_t panelWindowId, bool freeMoving);
	~GUI_PanelWindow();
	GUI_PanelWindow(const GUI_PanelWindow&) = delete;
	GUI_PanelWindow& operator=(const GUI_PanelWindow&) = delete;

	// The live window of a serial number, or nullptr once it has been destroyed.
	static GUI_PanelWindow* findLive(std::uint64_t serial);
	// Numbers the windows in the order they are made, from 1, never twice.
	std::uint64_t getSerial() const { return m_serial; }

	void setHandler(GuiEventHandler handler, std::uint32_t widthEventId, std::uint32_t heightEventId,
		std::uint32_t closedEventId);
	// Takes ownership; the child's rect is relative to the window.
	void addChild(GUI_Element* child) { m_children.add(child, m_shownRect.x, m_shownRect.y); }
	GUI_Element* findChild(std::int32_t elementId) const { return m_children.find(elementId); }
	// The same child when it is a Widget, else null.
	template<typename Widget>
	Widget* findChildAs(std::int32_t elementId) const
	{
		return m_children.findAs<Widget>(elementId);
	}
	// Deletes the child.
	void removeChild(GUI_Element* child) { m_children.remove(child); }
	void clearChildren() { m_children.clear(); }
	// The focused child moves to the end: drawn last, pressed first.
	void setFocus(GUI_Element* child) { m_children.setFocus(child); }

	// Moves the children along; with docked the window's slot moves too, and a window being
	// dragged only changes its slot.
	void setRect(const Rect& rect, bool docked);
	// Sets the size of both rects and reports width, then height, even when they did not change.
	void setSize(std::int32_t width, std::int32_t height);
	void relayoutPanel();

	std::int32_t getId() const { return m_panelWindowId; }
	// The engine finds the window under its new id from now on.
	void setId(std::int32_t id) { m_panelWindowId = id; }
	GUI_Panel* getPanel() const { return m_panel; }
	void setPanel(GUI_Panel* panel) { m_panel = panel; }
	const Rect& getRect() const { return m_shownRect; }
	const Rect& getDockedRect() const { return m_dockedRect; }
	std::int32_t getSavedHeight() const { return m_savedHeight; }
	void setSavedHeight(std::int32_t height) { m_savedHeight = height; }
	std::int32_t getMinHeight() const { return m_minHeight; }
	void setMinHeight(std::int32_t height) { m_minHeight = height; }
	// 0 means no limit.
	std::int32_t getMaxHeight() const { return m_maxHeight; }
	void setMaxHeight(std::int32_t height) { m_maxHeight = height; }
	bool isFreeMoving() const { return m_freeMoving; }
	bool isResizable() const { return m_resizable; }
	bool isDragging() const { return m_dragging; }
	bool containsPoint(std::int32_t x, std::int32_t y) const { return m_shownRect.contains(x, y); }

	ItemUI* hitTest(std::int32_t x, std::int32_t y);
	void onLButtonDown(std::int32_t x, std::int32_t y);
	void onLButtonUp(std::int32_t x, std::int32_t y);
	void onRButtonDown(std::int32_t x, std::int32_t y);
	void onRButtonUp(std::int32_t x, std::int32_t y);
	// Ends a press without a release, as GUI_Element::cancelPress: a drag of the window goes back to
	// its docked place, a resize stops.
	void cancelPress();
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside);
	void onMouseWheel(std::int32_t x, std::int32_t y, bool up);
	void render();

private:
	// A drag goes back to the docked place; a resize stops.
	void endDrag();
	bool isMinimised() const { return m_shownRect.h < MINIMISED_HEIGHT; }
	Rect gripRect() const;
	bool onGrip(std::int32_t x, std::int32_t y) const;
	// Keeps a window that may not leave its panel inside the panel's stack area.
	void moveWithinPanel(std::int32_t x, std::int32_t y);
	// Keeps a free-moving window inside the application window.
	void moveFree(std::int32_t x, std::int32_t y);
	void renderFrame();

	static const std::int32_t MINIMISED_HEIGHT = 20;

	GuiEventHandler m_handler = nullptr;
	ChildList m_children{true};
	GUI_Panel* m_panel = nullptr;
	// At a drag start the pointer minus the shown corner; at a resize start the pointer minus the
	// shown size.
	std::int32_t m_grabX = 0;
	std::int32_t m_grabY = 0;
	Rect m_dockedRect;
	Rect m_shownRect;
	std::uint32_t m_widthEventId = 0;
	std::uint32_t m_heightEventId = 0;
	std::uint32_t m_closedEventId = 0;
	const std::uint64_t m_serial;
	std::int32_t m_panelWindowId;
	std::int32_t m_savedHeight = 0;
	std::int32_t m_minHeight = 57;
	std::int32_t m_maxHeight = 0;
	bool m_dragging = false;
	bool m_resizing = false;
	bool m_resizable;
	bool m_freeMoving;
};
