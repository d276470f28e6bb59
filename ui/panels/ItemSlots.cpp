/*
 * Records a press on an item slot in the engine's shared mouse state, and draws slot frames.
 */
#include "ui/panels/ItemSlots.h"

#include "engine/Engine.h"
#include "engine/MouseMode.h"
#include "gui/Skin.h"
#include "world/ItemUI.h"

void pressItemSlot(const ItemUI* item, std::int32_t x, std::int32_t y)
{
	if(item)
	{
		const Position& position = item->getPosition();
		// Location 0 takes the item's id and position; location 1 takes only its count, passed
		// where the id stands here.
		g_engine.setThingLocation(0, 0, item->getId(), position.x, position.y, position.z, 0);
		g_engine.setThingLocation(1, 0, item->getCount(), 0, 0, 0, 0);
		g_engine.setDragStart(x, y);
	}
	g_engine.setMouseMode(MOUSE_MODE_LEFT_HELD);
}

void drawSlotFrame(const Rect& slot)
{
	g_engine.getSurface()->drawPicture(SKIN_SHEET, 186, 64, slot.x - 1, slot.y - 1, slot.w + 2, slot.h + 2);
}
