#pragma once

#include "foundation/UserEvents.h"
#include "gui/GUI_Element.h"
#include "gui/PressTracker.h"

#include <string>

// A framed tick box with a caption. Like a button it toggles on a left click: a press on it and
// the release with the pointer over it again; a release whose press began elsewhere (a selection
// dragged over it, a press in the game before the dialog opened) leaves it. Every state it is
// given is reported, 1 ticked or 0 cleared, changed or not.
class GUI_CheckBox : public GUI_Element
{
public:
	// The initial state reports nothing.
	GUI_CheckBox(const Rect& rect, const std::string& caption, bool checked, std::int32_t elementId, std::uint8_t red,
		std::uint8_t green, std::uint8_t blue);

	bool isChecked() const { return m_checked; }
	void setChecked(bool checked);
	void setHandler(GuiEventHandler handler, std::uint32_t eventId)
	{
		m_handler = handler;
		m_eventId = eventId;
	}
	void setText(const std::string& caption) { m_caption = caption; }

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t, std::int32_t) override { m_press.press(); }
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override { m_press.cancel(); }
	void render() override;

private:
	GuiEventHandler m_handler = nullptr;
	std::string m_caption;
	std::uint32_t m_eventId = 0;
	std::uint8_t m_red;
	std::uint8_t m_green;
	std::uint8_t m_blue;
	bool m_checked;
	PressTracker m_press;
};
