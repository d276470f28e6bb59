/*
 * Passes the element's own rect straight to drawThinFrame on each render.
 */
#include "gui/GUI_Grouper.h"

#include "gui/ThinFrame.h"

void GUI_Grouper::render()
{
	drawThinFrame(m_rect);
}
