/*
 * Lets the slot area of a container window take a dragged thing as a whole: moves during a drag
 * note whether the pointer is over it, the release drops there, and drawing shows the outline.
 */
#include "ui/panels/GUI_ContainerContainer.h"

#include "engine/Engine.h"
#include "engine/MouseMode.h"
#include "ui/panels/ContainerDrop.h"

GUI_ContainerContainer::GUI_ContainerContainer(const Rect& rect, std::uint8_t containerIndex, GUI_PanelWindow* owner,
	std::int32_t elementId)
	: GUI_Container(rect, owner, elementId), m_containerIndex(containerIndex)
{
}

void GUI_ContainerContainer::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	GUI_Container::onMouseMove(x, y, inside);
	if(g_engine.getMouseMode() == MOUSE_MODE_DRAG)
		m_dropHover = m_visible && isPointerOver(x, y, inside);
}

void GUI_ContainerContainer::onLButtonUp(std::int32_t x, std::int32_t y)
{
	GUI_Container::onLButtonUp(x, y);
	// A slot that took the drop has ended the drag already.
	if(g_engine.getMouseMode() == MOUSE_MODE_DRAG && m_dropHover)
		dropIntoContainer(m_containerIndex, CONTAINER_FREE_AREA_SLOT);
}

void GUI_ContainerContainer::render()
{
	GUI_Container::render();
	// The outline call's answer becomes the new flag, so a false one ends the hover without a
	// mouse move.
	if(m_dropHover && m_visible)
		m_dropHover = drawDropOutline(m_containerIndex, m_rect);
}
