/*
 * Ends a drag over a container and outlines the place where the dragged thing would land.
 */
#include "ui/panels/ContainerDrop.h"

#include "engine/Engine.h"
#include "engine/MouseMode.h"
#include "game/Game.h"
#include "game/OpenContainer.h"
#include "ui/panels/ItemSlots.h"

void dropIntoContainer(std::uint8_t containerIndex, std::uint8_t slot)
{
	// The container's index travels in the y coordinate and the slot in z. The drag ends even when
	// nothing is dropped.
	OpenContainer* container = g_game.getOpenContainer(containerIndex);
	if(container && container->isUnlocked())
		g_engine.dropThing(OFF_MAP, std::uint16_t(FIRST_CONTAINER_POSITION_Y + containerIndex), slot);
	g_engine.setMouseMode(MOUSE_MODE_NONE);
}

bool drawDropOutline(std::uint8_t containerIndex, const Rect& rect)
{
	if(g_engine.getMouseMode() != MOUSE_MODE_DRAG)
		return false;
	OpenContainer* container = g_game.getOpenContainer(containerIndex);
	if(!container)
		return true;
	// Serves as both green and blue: 255 gives white, 0 gives red.
	std::uint32_t green = container->isUnlocked() ? 255 : 0;
	g_engine.getSurface()->drawRectOutline(rect.x, rect.y, rect.w, rect.h, 1, 255, green, green, 255);
	return true;
}
