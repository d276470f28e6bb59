/*
 * Keeps the child vector and the focus pointer in step while passing events on to the children.
 * The vector's order is both the drawing order and, read backwards, the order in which a point is
 * tested, so raising a child is just a move to the end. Presses and wheel steps share one path:
 * find the child, focus it, then hand it the event.
 */
#include "gui/ChildList.h"

#include "gui/GUI_Element.h"

#include <algorithm>

void ChildList::add(GUI_Element* child, std::int32_t dx, std::int32_t dy)
{
	m_children.push_back(child);
	// Through the child's own setRect, so that a child with parts of its own (a list box and its
	// bar) places them too.
	const Rect& rect = child->getRect();
	child->setRect(Rect(rect.x + dx, rect.y + dy, rect.w, rect.h));
}

GUI_Element* ChildList::find(std::int32_t elementId) const
{
	for(GUI_Element* child : m_children)
		if(child->getId() == elementId)
			return child;
	return nullptr;
}

bool ChildList::remove(GUI_Element* child)
{
	// The focus goes first, while the child still exists: setFocus calls deactivate on the old
	// holder, and m_focus would otherwise point to a deleted widget.
	if(m_focus == child)
		setFocus(nullptr);
	// A pointer that is not in the list is not deleted; it stays with the caller.
	auto it = std::find(m_children.begin(), m_children.end(), child);
	if(it == m_children.end())
		return false;
	m_children.erase(it);
	delete child;
	return true;
}

void ChildList::clear()
{
	setFocus(nullptr);
	for(GUI_Element* child : m_children)
		delete child;
	m_children.clear();
}

void ChildList::setFocus(GUI_Element* child)
{
	// Focusing the same child again neither reactivates nor raises it.
	if(m_focus == child)
		return;
	if(m_focus)
		m_focus->deactivate();
	m_focus = child;
	if(!m_focus)
		return;
	m_focus->activate();
	auto it = std::find(m_children.begin(), m_children.end(), child);
	// Focusing B in A, B, C, D gives A, C, D, B; the others keep their relative order.
	if(m_raiseFocus && it != m_children.end())
		std::rotate(it, it + 1, m_children.end());
}

void ChildList::offset(std::int32_t dx, std::int32_t dy)
{
	for(GUI_Element* child : m_children)
	{
		const Rect& old = child->getRect();
		child->setRect(Rect(old.x + dx, old.y + dy, old.w, old.h));
	}
}

GUI_Element* ChildList::childAt(std::int32_t x, std::int32_t y) const
{
	for(auto it = m_children.rbegin(); it != m_children.rend(); ++it)
		if((*it)->isInteractive() && (*it)->containsPoint(x, y))
			return *it;
	return nullptr;
}

// Only the topmost child is asked. When it has no item at the point, the children beneath it are
// not tried.
ItemUI* ChildList::hitTest(std::int32_t x, std::int32_t y) const
{
	GUI_Element* child = childAt(x, y);
	return child ? child->hitTest(x, y) : nullptr;
}

bool ChildList::press(std::int32_t x, std::int32_t y, bool left)
{
	GUI_Element* child = childAt(x, y);
	if(!child)
		return false;
	// This may reorder m_children, so the child is held by pointer and not by iterator or index.
	setFocus(child);
	if(left)
		child->onLButtonDown(x, y);
	else
		child->onRButtonDown(x, y);
	return true;
}

bool ChildList::wheel(std::int32_t x, std::int32_t y, bool up)
{
	GUI_Element* child = childAt(x, y);
	if(!child)
		return false;
	setFocus(child);
	child->onMouseWheel(x, y, up);
	return true;
}

void ChildList::release(std::int32_t x, std::int32_t y, bool left)
{
	for(GUI_Element* child : m_children)
	{
		if(!child->isInteractive())
			continue;
		if(left)
			child->onLButtonUp(x, y);
		else
			child->onRButtonUp(x, y);
	}
}

void ChildList::cancelPress()
{
	for(GUI_Element* child : m_children)
		if(child->isInteractive())
			child->cancelPress();
}

void ChildList::move(std::int32_t x, std::int32_t y, bool inside)
{
	for(GUI_Element* child : m_children)
		child->onMouseMove(x, y, inside);
}

void ChildList::render()
{
	for(GUI_Element* child : m_children)
		child->render();
}
