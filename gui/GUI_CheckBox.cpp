/*
 * Turns a completed press into a flip of the tick, and draws the frame, the tick picture and the
 * caption. Pointer moves feed the press tracker, the release asks it whether the click counts, and
 * setChecked stores the new state before reporting it.
 */
#include "gui/GUI_CheckBox.h"

#include "engine/Engine.h"
#include "gui/Skin.h"
#include "gui/ThinFrame.h"

GUI_CheckBox::GUI_CheckBox(const Rect& rect, const std::string& caption, bool checked, std::int32_t elementId,
	std::uint8_t red, std::uint8_t green, std::uint8_t blue)
	: m_caption(caption), m_red(red), m_green(green), m_blue(blue), m_checked(checked)
{
	m_rect = rect;
	m_id = elementId;
}

void GUI_CheckBox::setChecked(bool checked)
{
	m_checked = checked;
	if(m_handler)
		pushGuiEvent(m_handler, m_eventId, checked ? 1 : 0);
}

void GUI_CheckBox::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	m_press.move(isPointerOver(x, y, inside));
}

void GUI_CheckBox::onLButtonUp(std::int32_t, std::int32_t)
{
	if(m_press.release())
		setChecked(!m_checked);
}

void GUI_CheckBox::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	drawThinFrame(m_rect);
	// The ticked picture lies 12 pixels below the cleared one in the sheet.
	surface->drawPicture(SKIN_SHEET, 308, m_checked ? 108 : 96, m_rect.x + 6, m_rect.y + 5, 12, 12);
	g_engine.drawText(0, m_rect.x + 22, m_rect.y + 6, m_caption, m_red, m_green, m_blue, 0);
}
