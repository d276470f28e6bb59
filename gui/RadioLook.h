#pragma once

#include "engine/Engine.h"
#include "gui/Skin.h"

#include <cstdint>
#include <string>

// A clickable widget (a push button or a picture button) that also looks pressed while its
// option is on, as a callback reads it back every frame, with a second tooltip for that state.
// Pressing it reports a click like the widget it extends; the handler changes the option.
template<typename Clickable>
class RadioLook : public Clickable
{
public:
	typedef bool (*CheckedCallback)();

	using Clickable::Clickable;

	void setCheckedCallback(CheckedCallback callback, const std::string& checkedTooltip)
	{
		m_checkedCallback = callback;
		m_checkedTooltip = checkedTooltip;
	}

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override
	{
		if(!this->trackPointer(x, y, inside))
			return;
		if(!m_checkedTooltip.empty() && isChecked())
			g_engine.showToolTip(x, y, m_checkedTooltip, TOOLTIP_DELAY_MS);
		else if(!this->m_tooltip.empty())
			g_engine.showToolTip(x, y, this->m_tooltip, TOOLTIP_DELAY_MS);
	}

	void render() override { this->drawLook(isChecked() || this->m_press.isPressedInside()); }

private:
	bool isChecked() const { return m_checkedCallback && m_checkedCallback(); }

	CheckedCallback m_checkedCallback = nullptr;
	std::string m_checkedTooltip;
};
