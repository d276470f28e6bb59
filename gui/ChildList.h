#pragma once

#include "gui/GUI_Element.h"

#include <cstdint>
#include <vector>

struct ItemUI;

// The widgets a holder owns (dialog window, panel window, container, group), in the order added,
// later ones lying on top, and the one of them that has the focus. The holder decides which input
// reaches the list; the list decides which child takes it: presses and wheel steps go to the
// topmost interactive child under the point, which takes the focus; releases reach every
// interactive child, so a press that moved off its widget ends too; moves and drawing reach all.
class ChildList
{
public:
	// With raiseFocus, the child that takes the focus moves to the end: drawn last, pressed first.
	explicit ChildList(bool raiseFocus = false) : m_raiseFocus(raiseFocus) {}
	~ChildList() { clear(); }
	ChildList(const ChildList&) = delete;
	ChildList& operator=(const ChildList&) = delete;

	// Takes ownership and moves the child's rect by (dx, dy), turning it into screen coordinates.
	void add(GUI_Element* child, std::int32_t dx, std::int32_t dy);
	// The first child in the order added with the id, or null.
	GUI_Element* find(std::int32_t elementId) const;
	// The first child with the id when it is a Widget, else null: a builder's id reused for another
	// kind of widget reads as a missing child, never as a widget of the wrong type.
	template<typename Widget>
	Widget* findAs(std::int32_t elementId) const
	{
		return dynamic_cast<Widget*>(find(elementId));
	}
	// Deletes the child; false when it is not one of the list.
	bool remove(GUI_Element* child);
	void clear();
	void setFocus(GUI_Element* child);
	GUI_Element* getFocus() const { return m_focus; }
	// Moves every child by (dx, dy); they keep their size.
	void offset(std::int32_t dx, std::int32_t dy);

	// The topmost interactive child under the point, or null.
	GUI_Element* childAt(std::int32_t x, std::int32_t y) const;
	ItemUI* hitTest(std::int32_t x, std::int32_t y) const;
	// A press or wheel step for the child under the point; false when no child lies there.
	bool press(std::int32_t x, std::int32_t y, bool left);
	bool wheel(std::int32_t x, std::int32_t y, bool up);
	void release(std::int32_t x, std::int32_t y, bool left);
	void cancelPress();
	void move(std::int32_t x, std::int32_t y, bool inside);
	void render();

	const std::vector<GUI_Element*>& items() const { return m_children; }

private:
	std::vector<GUI_Element*> m_children;
	GUI_Element* m_focus = nullptr;
	bool m_raiseFocus;
};
