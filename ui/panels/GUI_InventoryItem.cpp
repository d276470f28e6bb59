/*
 * Draws one equipment slot and lets it start and receive drags. The hover flag ties the mouse to
 * the drawing: moves during a drag set it, the release needs it to drop, and the outline shows it.
 * Outside a drag, moves leave it alone and the next draw clears it.
 */
#include "ui/panels/GUI_InventoryItem.h"

#include "engine/Engine.h"
#include "engine/MouseMode.h"
#include "game/Game.h"
#include "gui/Skin.h"
#include "ui/panels/ItemSlots.h"
#include "world/ItemUI.h"

GUI_InventoryItem::GUI_InventoryItem(const Rect& rect, std::int32_t emptyX, std::int32_t emptyY, std::uint8_t slot,
	std::int32_t elementId)
	: m_emptyX(emptyX), m_emptyY(emptyY), m_slot(slot)
{
	m_id = elementId;
	m_rect = rect;
}

ItemUI* GUI_InventoryItem::hitTest(std::int32_t, std::int32_t)
{
	return g_game.getInventoryItem(m_slot);
}

void GUI_InventoryItem::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(g_engine.getMouseMode() == MOUSE_MODE_DRAG)
		m_hovered = isPointerOver(x, y, inside);
}

void GUI_InventoryItem::onLButtonDown(std::int32_t x, std::int32_t y)
{
	pressItemSlot(g_game.getInventoryItem(m_slot), x, y);
}

void GUI_InventoryItem::onLButtonUp(std::int32_t, std::int32_t)
{
	if(g_engine.getMouseMode() != MOUSE_MODE_DRAG || !m_hovered)
		return;
	// The engine gets the slot number counted one higher than the field holds, so m_slot 0 is sent
	// as 1.
	g_engine.dropThing(OFF_MAP, std::uint16_t(m_slot + 1), 0);
	// Ending the drag here keeps widgets that hear the same release later from dropping again.
	g_engine.setMouseMode(MOUSE_MODE_NONE);
}

void GUI_InventoryItem::onRButtonDown(std::int32_t, std::int32_t)
{
	g_engine.setMouseMode(MOUSE_MODE_RIGHT_HELD);
}

void GUI_InventoryItem::render()
{
	Surface& surface = *g_engine.getSurface();
	drawSlotFrame(m_rect);
	if(ItemUI* item = g_game.getInventoryItem(m_slot))
		item->draw(m_rect.x, m_rect.y, m_rect.h);
	else
		surface.drawPicture(SKIN_SHEET, m_emptyX, m_emptyY, m_rect.x, m_rect.y, m_rect.w, m_rect.h);
	if(!m_hovered)
		return;
	if(g_engine.getMouseMode() == MOUSE_MODE_DRAG)
		surface.drawRectOutline(m_rect.x - 1, m_rect.y - 1, m_rect.w + 2, m_rect.h + 2, 1, 255, 255, 255, 255);
	else
		m_hovered = false;
}
