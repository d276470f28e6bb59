/*
 * Fills the rect by repeating a 96 by 2 pixel piece of the skin.
 */
#include "gui/GUI_Separator.h"

#include "engine/Engine.h"
#include "gui/Skin.h"

void GUI_Separator::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(surface)
		surface->drawPictureTiled(SKIN_SHEET, 2, 192, 96, 2, m_rect.x, m_rect.y, m_rect.w, m_rect.h);
}
