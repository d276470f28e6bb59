#pragma once

#include "gui/ChildList.h"
#include "gui/GUI_Element.h"

#include <cstdint>

// A plain group of widgets placed relative to its top-left corner that can be hidden and shown as
// a whole, as the pages of the trade windows are. It owns its children; moving the group moves
// them, resizing it does not.
class GUI_Content : public GUI_Element
{
public:
	GUI_Content(const Rect& rect, std::int32_t elementId);
	~GUI_Content() override;

	// Takes ownership; the child's rect is relative to the group.
	void addChild(GUI_Element* child) { m_children.add(child, m_rect.x, m_rect.y); }
	void clearChildren() { m_children.clear(); }
	GUI_Element* findChild(std::int32_t elementId) const { return m_children.find(elementId); }
	// The same child when it is a Widget, else null.
	template<typename Widget>
	Widget* findChildAs(std::int32_t elementId) const
	{
		return m_children.findAs<Widget>(elementId);
	}
	// Deletes the child.
	void removeChild(GUI_Element* child) { m_children.remove(child); }
	void setFocus(GUI_Element* child) { m_children.setFocus(child); }
	void hide() { m_visible = false; }
	void show() { m_visible = true; }
	bool isVisible() const { return m_visible; }

	void setRect(const Rect& rect) override;
	ItemUI* hitTest(std::int32_t x, std::int32_t y) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override { m_children.cancelPress(); }
	void onMouseWheel(std::int32_t x, std::int32_t y, bool up) override;
	void render() override;

private:
	ChildList m_children;
	bool m_visible = true;
};
