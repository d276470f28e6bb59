#pragma once

#include "gui/GUI_Icon.h"

// A picture button that also looks pressed while its option is on, as a callback reads it back
// every frame, with a second tooltip for that state.
class GUI_RadioIcon : public GUI_Icon
{
public:
	typedef bool (*CheckedCallback)();

	GUI_RadioIcon(const Rect& rect, std::uint16_t sheet, std::int32_t normalX, std::int32_t normalY,
		std::int32_t pressedX, std::int32_t pressedY, std::int32_t elementId, const std::string& tooltip)
		: GUI_Icon(rect, sheet, normalX, normalY, pressedX, pressedY, elementId, tooltip)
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
