/*
 * Draws the item of an open container and turns what it finds while drawing into queued window
 * events.
 */
#include "ui/panels/GUI_ContainerImage.h"

#include "foundation/UserEvents.h"
#include "game/Game.h"
#include "game/OpenContainer.h"
#include "ui/panels/ContainerWindow.h"
#include "world/ItemUI.h"

GUI_ContainerImage::GUI_ContainerImage(const Rect& rect, std::uint8_t containerIndex, std::int32_t elementId)
	: m_containerIndex(containerIndex)
{
	m_id = elementId;
	m_rect = rect;
}

void GUI_ContainerImage::render()
{
	OpenContainer* container = g_game.getOpenContainer(m_containerIndex);
	if(!container)
	{
		pushGuiEvent(onContainerWindowEvent, packContainerEvent(CONTAINER_EVENT_GONE, m_containerIndex), 0);
		return;
	}
	// Clearing the flag before queuing keeps the next frame from asking for the same rebuild
	// again. The icon is still drawn in this frame.
	if(container->needsRefresh())
	{
		// The rebuild replaces the widgets being drawn, so it waits for the event pass.
		container->clearRefresh();
		pushGuiEvent(onContainerWindowEvent, packContainerEvent(CONTAINER_EVENT_REBUILD, m_containerIndex), 0);
	}
	if(ItemUI* item = container->getContainerItem())
		item->draw(m_rect.x, m_rect.y, m_rect.w);
}
