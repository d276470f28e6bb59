#include "ui/panels/GUI_BattleRows.h"

#include "engine/Engine.h"

void GUI_BattleRows::press(std::uint32_t creatureId)
{
	const bool second = m_click == CLICK_ONE && g_engine.getClassicControl();
	m_click = second ? CLICK_BOTH : CLICK_ONE;
	m_pressedCreature = creatureId;
}

void GUI_BattleRows::onLButtonUp(std::int32_t x, std::int32_t y)
{
	GUI_Container::onLButtonUp(x, y);
	endPress(true);
}

void GUI_BattleRows::onRButtonUp(std::int32_t x, std::int32_t y)
{
	GUI_Container::onRButtonUp(x, y);
	endPress(false);
}

void GUI_BattleRows::cancelPress()
{
	GUI_Container::cancelPress();
	dropPress();
}

// Also when no row heard the release: the pressed row went, or the list is hidden.
void GUI_BattleRows::endPress(bool left)
{
	if(!g_engine.getClassicControl() || !g_engine.isMouseButtonHeld(!left))
		dropPress();
}
