#include "ui/panels/GUI_ContainerItem.h"

#include "engine/Engine.h"
#include "engine/MouseMode.h"
#include "game/Game.h"
#include "game/OpenContainer.h"
#include "ui/panels/ContainerDrop.h"
#include "ui/panels/ItemSlots.h"
#include "world/ItemUI.h"

GUI_ContainerItem::GUI_ContainerItem(const Rect& rect, std::uint8_t containerIndex, std::size_t slot,
	std::int32_t elementId)
	: m_slot(slot), m_containerIndex(containerIndex)
{
	m_id = elementId;
	m_rect = rect;
}

ItemUI* GUI_ContainerItem::item() const
{
	OpenContainer* container = g_game.getOpenContainer(m_containerIndex);
	return container ? container->getItem(m_slot) : nullptr;
}

ItemUI* GUI_ContainerItem::hitTest(std::int32_t, std::int32_t)
{
	return item();
}

void GUI_ContainerItem::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	// Only drawing an item forgets the hover once a drag is over, so an empty slot forgets it when
	// the pointer leaves: the next drag may start with no motion seen while dragging.
	const bool over = isPointerOver(x, y, inside);
	if(g_engine.getMouseMode() == MOUSE_MODE_DRAG || !over)
		m_dropHover = over;
}

void GUI_ContainerItem::onLButtonDown(std::int32_t x, std::int32_t y)
{
	pressItemSlot(item(), x, y);
}

void GUI_ContainerItem::onLButtonUp(std::int32_t, std::int32_t)
{
	if(g_engine.getMouseMode() == MOUSE_MODE_DRAG && m_dropHover)
		dropIntoContainer(m_containerIndex, std::uint8_t(m_slot));
}

void GUI_ContainerItem::onRButtonDown(std::int32_t, std::int32_t)
{
	g_engine.setMouseMode(MOUSE_MODE_RIGHT_HELD);
}

void GUI_ContainerItem::render()
{
	drawSlotFrame(m_rect);
	ItemUI* shown = item();
	if(!shown)
		return;
	shown->draw(m_rect.x, m_rect.y, 32);
	if(m_dropHover)
		m_dropHover = drawDropOutline(m_containerIndex, Rect(m_rect.x - 1, m_rect.y - 1, 34, 34));
}
