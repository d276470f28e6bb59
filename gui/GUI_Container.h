#pragma once

#include "gui/ChildList.h"
#include "gui/GUI_ScrollBar.h"

#include <cstdint>
#include <vector>

class GUI_PanelWindow;

// A vertically scrolling list of child widgets with a scroll bar in its right-most 12 pixels; the
// content area of most side-panel windows. It owns its children. Children are added with rects
// relative to the content's top-left corner and kept in screen coordinates; the content starts
// 10 pixels below the top and scrolls in units of 4 pixels. Only the children that overlap the
// container at the last layout are drawn, and the layout runs only after a change.
//
// Derived containers (item grids, skill and VIP lists) reach the lists, the bar and the flags and
// call the base input and render operations from their overrides; the layout rules stay here.
class GUI_Container : public GUI_Element
{
public:
	GUI_Container(const Rect& rect, GUI_PanelWindow* owner, std::int32_t elementId);
	~GUI_Container() override;

	// Takes ownership. Builders adding many children pass false and call updateScrollRange once.
	void addChild(GUI_Element* child, bool updateRange);
	void clearChildren(bool resetRange);
	// In the order added.
	const std::vector<GUI_Element*>& getChildren() const { return m_children.items(); }
	// The first child in the order added with the id, or null.
	GUI_Element* findChild(std::int32_t elementId) const { return m_children.find(elementId); }
	// The same child when it is a Widget, else null.
	template<typename Widget>
	Widget* findChildAs(std::int32_t elementId) const
	{
		return m_children.findAs<Widget>(elementId);
	}
	// Deletes the child.
	void removeChild(GUI_Element* child, bool updateRange);
	void setFocus(GUI_Element* child) { m_children.setFocus(child); }
	void updateScrollRange();
	// The owning panel window may grow no taller than the content needs.
	void updatePanelMaxHeight();
	void hide() { m_visible = false; }
	void show() { m_visible = true; }
	bool isVisible() const { return m_visible; }
	// Whether the point lies where the children are seen: inside the rect, beside the bar. A child
	// scrolled partly out of view takes the pointer only there.
	bool showsPoint(std::int32_t x, std::int32_t y) const;
	GUI_VScrollBar& getScrollBar() { return m_scrollBar; }
	// The content height shown at the container's top edge.
	std::int32_t getViewTop() const;
	std::int32_t getContentHeight() const { return m_contentHeight; }

	void setRect(const Rect& rect) override;
	ItemUI* hitTest(std::int32_t x, std::int32_t y) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override;
	void onMouseWheel(std::int32_t x, std::int32_t y, bool up) override;
	void render() override;

protected:
	ChildList m_children;
	std::vector<GUI_Element*> m_viewList;
	GUI_PanelWindow* m_owner;
	GUI_VScrollBar m_scrollBar;
	std::int32_t m_contentHeight = 0;
	std::int32_t m_originX = 0;
	std::int32_t m_originY = 0;
	std::int32_t m_visibleUnits = 0;
	bool m_visible = true;
	bool m_viewDirty = false;

private:
	void layoutChildren(std::int32_t originX, std::int32_t originY);
};
