/*
 * Turns mouse input on the minimap into changes of the automap's centre, walks and mark menus, and
 * draws the sky strip for the time of day. A left press arms a drag and a click together; the
 * first move of a whole square gives up the click but keeps the drag. Points are made relative to
 * the view before the automap turns them into map positions. The strip is drawn from an offset
 * worked out from the world time, in two pieces where it wraps.
 */
#include "ui/panels/GUI_Minimap.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/Skin.h"
#include "render/Surface.h"
#include "ui/panels/MinimapPanel.h"
#include "world/Automap.h"

namespace
{

// The sky strip on the skin: 124 pixels whose right end continues at its left end.
const std::int32_t STRIP_X = 380;
const std::int32_t STRIP_Y = 65;
const std::int32_t STRIP_WIDTH = 124;
// Serves as both the width and the height of the piece shown.
const std::int32_t STRIP_SHOWN = 31;
const std::uint32_t MINUTES_PER_DAY = 1440;
}

GUI_Minimap::GUI_Minimap(const Rect& rect, std::int32_t elementId)
{
	m_rect = rect;
	m_id = elementId;
}

void GUI_Minimap::render()
{
	g_automap.draw(m_rect.x, m_rect.y, m_rect.w, m_rect.h);
}

void GUI_Minimap::onLButtonDown(std::int32_t x, std::int32_t y)
{
	m_pressX = x;
	m_pressY = y;
	m_dragArmed = true;
	m_clickPending = true;
}

void GUI_Minimap::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(m_dragArmed)
	{
		const std::int32_t zoom = g_automap.getZoom();
		// Whole squares only: at zoom 4 a move of 3 pixels gives 0, so the click stays pending and
		// the press point stays put, letting small moves add up.
		const std::int32_t dx = (x - m_pressX) / zoom;
		const std::int32_t dy = (y - m_pressY) / zoom;
		if(dx != 0 || dy != 0)
		{
			// The map follows the pointer.
			Position centre = g_automap.getCenterPosition();
			// The centre moves against the pointer: dragging 2 squares to the right takes 2 from
			// x, which brings the land on the left into view.
			centre.x = std::uint16_t(centre.x - dx);
			centre.y = std::uint16_t(centre.y - dy);
			g_automap.setCenterPosition(centre);
			m_pressX = x;
			m_pressY = y;
			m_clickPending = false;
		}
	}
	if(!isPointerOver(x, y, inside))
		return;
	const MapMark* mark = nullptr;
	g_automap.getPositionAtPoint(x - m_rect.x, y - m_rect.y, m_rect.w, m_rect.h, mark);
	if(mark && !mark->description.empty())
		g_engine.showToolTip(x, y, mark->description, TOOLTIP_DELAY_MS);
}

void GUI_Minimap::onLButtonUp(std::int32_t x, std::int32_t y)
{
	m_dragArmed = false;
	// Only the release of a press on the view walks: a drag dropped here or a press that slid off
	// another button must not find the flag of an earlier click.
	const bool clicked = m_clickPending;
	m_clickPending = false;
	if(!clicked || !containsPoint(x, y))
		return;
	const MapMark* mark = nullptr;
	Position position = g_automap.getPositionAtPoint(x - m_rect.x, y - m_rect.y, m_rect.w, m_rect.h, mark);
	g_engine.setWalkRequestTime(g_tickStamp);
	g_game.autoWalk(position);
	if(!mark)
		g_engine.notifyMouseClick();
}

void GUI_Minimap::onRButtonDown(std::int32_t, std::int32_t)
{
	m_rightPressed = true;
}

void GUI_Minimap::onRButtonUp(std::int32_t x, std::int32_t y)
{
	const bool pressed = m_rightPressed;
	m_rightPressed = false;
	// The press must have begun on this view and the release must still lie on it.
	if(!pressed || !containsPoint(x, y))
		return;
	const MapMark* mark = nullptr;
	Position position = g_automap.getPositionAtPoint(x - m_rect.x, y - m_rect.y, m_rect.w, m_rect.h, mark);
	auto* menu = new GUI_ContextMenu();
	if(mark)
	{
		// The menu acts on the mark's own square, which may differ from the one under the pointer;
		// the floor stays that of the point.
		position.x = mark->x;
		position.y = mark->y;
		setMarkBeingEdited(mark->description, mark->type);
		menu->addEntry(CONTEXT_MENU_PLAIN, MINIMAP_EVENT_EDIT_MARK, "Edit Mark", "");
		menu->addEntry(CONTEXT_MENU_PLAIN, MINIMAP_EVENT_DELETE_MARK, "Delete Mark", "");
	}
	else
	{
		// Clears what an earlier menu on a mark left behind, so a new mark does not start with its
		// text and type.
		setMarkBeingEdited("", 0);
		menu->addEntry(CONTEXT_MENU_PLAIN, MINIMAP_EVENT_SET_MARK, "Set Mark", "");
	}
	g_engine.setThingLocation(1, 0, 0, position.x, position.y, position.z, 0);
	menu->setHandler(onMinimapPanel);
	g_engine.openContextMenu(menu, x, y);
}

void GUI_Minimap::onMouseWheel(std::int32_t, std::int32_t, bool up)
{
	up ? g_game.automapZoomIn() : g_game.automapZoomOut();
}

GUI_MinimapTime::GUI_MinimapTime(const Rect& rect, std::int32_t elementId)
{
	m_rect = rect;
	m_id = elementId;
}

std::int32_t GUI_MinimapTime::stripOffset(std::uint32_t minutes)
{
	// The result stays within 0 to 123. Minute 0 gives 86, minute 79 gives 93, minute 80 gives 94
	// and minute 579 gives 94 + 49 * 3 / 5 = 123; minute 580 starts again at 0, and minute 1439
	// gives 85, next to midnight's 86.
	const auto tens = std::int32_t(minutes % MINUTES_PER_DAY / 10);
	// The night moves a pixel per ten minutes; 01:20 to 09:40 crosses the 30-pixel dawn slowly.
	if(tens < 8)
		return 86 + tens;
	if(tens < 58)
		return 94 + (tens - 8) * 3 / 5;
	return tens - 58;
}

void GUI_MinimapTime::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	const std::int32_t offset = stripOffset(g_game.getWorldTime());
	// Up to offset 93 the piece fits whole. At 107 only 17 pixels are left before the strip's end,
	// so the other 14 come from its start.
	const std::int32_t first = std::min(STRIP_SHOWN, STRIP_WIDTH - offset);
	surface->drawPicture(SKIN_SHEET, STRIP_X + offset, STRIP_Y, m_rect.x, m_rect.y, first, STRIP_SHOWN);
	if(first < STRIP_SHOWN)
		surface->drawPicture(SKIN_SHEET, STRIP_X, STRIP_Y, m_rect.x + first, m_rect.y, STRIP_SHOWN - first, STRIP_SHOWN);
}
