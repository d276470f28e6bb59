#include "gui/GUI_Content.h"

#include <algorithm>

GUI_Content::GUI_Content(const Rect& rect, std::int32_t elementId)
{
	setRect(rect);
	m_id = elementId;
}

GUI_Content::~GUI_Content()
{
	clearChildren();
}

void GUI_Content::addChild(GUI_Element* child)
{
	m_children.push_back(child);
	const Rect& rect = child->getRect();
	child->setRect(Rect(m_rect.x + rect.x, m_rect.y + rect.y, rect.w, rect.h));
}

void GUI_Content::clearChildren()
{
	setFocus(nullptr);
	for(GUI_Element* child : m_children)
		delete child;
	m_children.clear();
}

GUI_Element* GUI_Content::findChild(std::int32_t elementId) const
{
	for(GUI_Element* child : m_children)
		if(child->getId() == elementId)
			return child;
	return nullptr;
}

void GUI_Content::removeChild(GUI_Element* child)
{
	if(m_focus == child)
		setFocus(nullptr);
	auto it = std::find(m_children.begin(), m_children.end(), child);
	if(it == m_children.end())
		return;
	m_children.erase(it);
	delete child;
}

void GUI_Content::setFocus(GUI_Element* child)
{
	if(m_focus == child)
		return;
	if(m_focus)
		m_focus->deactivate();
	m_focus = child;
	if(m_focus)
		m_focus->activate();
}

void GUI_Content::setRect(const Rect& rect)
{
	std::int32_t dx = rect.x - m_rect.x;
	std::int32_t dy = rect.y - m_rect.y;
	for(GUI_Element* child : m_children)
	{
		const Rect& old = child->getRect();
		child->setRect(Rect(old.x + dx, old.y + dy, old.w, old.h));
	}
	m_rect = rect;
}

GUI_Element* GUI_Content::childAt(std::int32_t x, std::int32_t y) const
{
	for(auto it = m_children.rbegin(); it != m_children.rend(); ++it)
		if((*it)->isInteractive() && (*it)->containsPoint(x, y))
			return *it;
	return nullptr;
}

ItemUI* GUI_Content::hitTest(std::int32_t x, std::int32_t y)
{
	if(!m_visible)
		return nullptr;
	GUI_Element* child = childAt(x, y);
	return child ? child->hitTest(x, y) : nullptr;
}

void GUI_Content::onLButtonDown(std::int32_t x, std::int32_t y)
{
	if(!m_visible)
		return;
	if(GUI_Element* child = childAt(x, y))
	{
		setFocus(child);
		child->onLButtonDown(x, y);
	}
}

void GUI_Content::onRButtonDown(std::int32_t x, std::int32_t y)
{
	if(!m_visible)
		return;
	if(GUI_Element* child = childAt(x, y))
	{
		setFocus(child);
		child->onRButtonDown(x, y);
	}
}

void GUI_Content::onLButtonUp(std::int32_t x, std::int32_t y)
{
	if(!m_visible)
		return;
	for(GUI_Element* child : m_children)
		if(child->isInteractive())
			child->onLButtonUp(x, y);
}

void GUI_Content::onRButtonUp(std::int32_t x, std::int32_t y)
{
	if(!m_visible)
		return;
	for(GUI_Element* child : m_children)
		if(child->isInteractive())
			child->onRButtonUp(x, y);
}

void GUI_Content::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(!m_visible)
		return;
	bool over = inside && containsPoint(x, y);
	for(GUI_Element* child : m_children)
		child->onMouseMove(x, y, over);
}

void GUI_Content::onMouseWheel(std::int32_t x, std::int32_t y, bool up)
{
	if(!m_visible)
		return;
	if(GUI_Element* child = childAt(x, y))
		child->onMouseWheel(x, y, up);
}

void GUI_Content::render()
{
	if(!m_visible)
		return;
	for(GUI_Element* child : m_children)
		child->render();
}
