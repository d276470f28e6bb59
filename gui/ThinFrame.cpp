/*
 * Tiles four one-pixel strips of the skin sheet along a rectangle's edges, each shortened where a
 * strip drawn earlier already covers the corner; without a surface nothing is drawn.
 */
#include "gui/ThinFrame.h"

#include "engine/Engine.h"
#include "gui/Skin.h"

void drawThinFrame(const Rect& rect)
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	surface->drawPictureTiled(SKIN_SHEET, 0, 96, 96, 2, rect.x, rect.y, rect.w, 1);
	surface->drawPictureTiled(SKIN_SHEET, 0, 98, 2, 96, rect.x, rect.y + 1, 1, rect.h - 1);
	surface->drawPictureTiled(SKIN_SHEET, 210, 198, 96, 2, rect.x + 1, rect.y + rect.h - 1, rect.w - 1, 1);
	surface->drawPictureTiled(SKIN_SHEET, 276, 0, 2, 96, rect.x + rect.w - 1, rect.y + 1, 1, rect.h - 2);
}
