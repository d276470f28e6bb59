/*
 * Asks the checked callback anew when picking the tooltip and when drawing, so no copy of the
 * option's state is kept here that could go stale.
 */
#include "gui/GUI_RadioIcon.h"

#include "engine/Engine.h"
#include "gui/Skin.h"

void GUI_RadioIcon::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(!trackPointer(x, y, inside))
		return;
	if(!m_checkedTooltip.empty() && m_checkedCallback && m_checkedCallback())
		g_engine.showToolTip(x, y, m_checkedTooltip, TOOLTIP_DELAY_MS);
	else if(!m_tooltip.empty())
		g_engine.showToolTip(x, y, m_tooltip, TOOLTIP_DELAY_MS);
}

void GUI_RadioIcon::render()
{
	bool pressed = m_checkedCallback ? m_checkedCallback() : false;
	drawLook(pressed || m_press.isPressedInside());
}
