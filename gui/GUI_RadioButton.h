#pragma once

#include "gui/GUI_Button.h"

// A push button that also looks pressed while its option is on, as a callback reads it back every
// frame, with a second tooltip for that state. Pressing it reports a click like any button; the
// handler changes the option.
class GUI_RadioButton : public GUI_Button
{
public:
	typedef bool (*CheckedCallback)();

	GUI_RadioButton(const Rect& rect, const std::string& caption, std::int32_t elementId, const std::string& tooltip)
		: GUI_Button(rect, caption, elementId, tooltip)
	{
	}

	void setCheckedCallback(CheckedCallback callback, const std::string& checkedTooltip)
	{
		m_checkedCallback = callback;
		m_checkedTooltip = checkedTooltip;
	}

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void render() override;

private:
	CheckedCallback m_checkedCallback = nullptr;
	std::string m_checkedTooltip;
};
