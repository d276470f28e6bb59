#pragma once

#include "gui/GUI_Element.h"

// The outfit dialog's colour chooser: tabs for head, body, legs and feet over the 133-colour
// palette. A colour is chosen by pressing and releasing on the same cell; it is written straight
// into the dialog's colour of the selected tab.
class GUI_Outfit_Colors : public GUI_Element
{
public:
	GUI_Outfit_Colors(const Rect& rect, std::int32_t elementId);
	~GUI_Outfit_Colors() override = default;

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override;
	void render() override;

	std::int32_t getTab() const { return m_tab; }
	std::int32_t getHighlightedColor() const { return m_highlightedColor; }

private:
	// The palette index under the point, or -1 outside the palette.
	std::int32_t paletteIndexAt(std::int32_t x, std::int32_t y) const;

	std::int32_t m_tab = 0;
	std::int32_t m_highlightedColor = -1;
	std::int32_t m_pressedColor = -1;
	bool m_held = false;
};
