/*
 * Lets the player pick a colour for each of four outfit parts from a grid below a strip of tabs. A
 * press on a tab switches at once, while a colour is taken only when the button is released on the
 * cell where it was pressed. The choice goes into the shared outfitDialogColors at the current
 * tab's index, and render() reads it back from there.
 */
#include "ui/dialogs/GUI_Outfit_Colors.h"

#include "engine/Engine.h"
#include "foundation/ColorHelpers.h"
#include "gui/Skin.h"
#include "ui/dialogs/OutfitDialog.h"

namespace
{
const std::int32_t PALETTE_COLUMNS = 19;
const std::int32_t PALETTE_ROWS = 7;
const std::int32_t CELL_SIZE = 13;
const std::int32_t PALETTE_LEFT = 4;
const std::int32_t PALETTE_TOP = 20;
const std::int32_t TAB_COUNT = 4;
const char* const TAB_CAPTIONS[TAB_COUNT] = {"Head", "Body", "Legs", "Feet"};
}

GUI_Outfit_Colors::GUI_Outfit_Colors(const Rect& rect, std::int32_t elementId)
{
	m_rect = rect;
	m_id = elementId;
}

std::int32_t GUI_Outfit_Colors::paletteIndexAt(std::int32_t x, std::int32_t y) const
{
	const Rect palette(m_rect.x + PALETTE_LEFT, m_rect.y + PALETTE_TOP, PALETTE_COLUMNS * CELL_SIZE,
		PALETTE_ROWS * CELL_SIZE);
	if(!palette.contains(x, y))
		return -1;
	// The row is truncated before it is multiplied. A point 26 right and 25 below the palette's
	// corner is in column 2, row 1, which gives 1 * 19 + 2 = 21.
	return (y - palette.y) / CELL_SIZE * PALETTE_COLUMNS + (x - palette.x) / CELL_SIZE;
}

void GUI_Outfit_Colors::onLButtonDown(std::int32_t x, std::int32_t y)
{
	// Set for presses on tabs too; with no pressed colour, dragging from there onto the palette
	// highlights and picks nothing.
	m_held = true;
	const std::int32_t index = paletteIndexAt(x, y);
	if(index >= 0)
	{
		m_pressedColor = index;
		m_highlightedColor = index;
		return;
	}
	for(std::int32_t tab = 0; tab < TAB_COUNT; ++tab)
	{
		// The last tab is one pixel wider so the strip covers the whole widget.
		if(Rect(m_rect.x + 63 * tab, m_rect.y, tab == TAB_COUNT - 1 ? 64 : 63, 18).contains(x, y))
			m_tab = tab;
	}
}

void GUI_Outfit_Colors::onMouseMove(std::int32_t x, std::int32_t y, bool)
{
	const std::int32_t index = paletteIndexAt(x, y);
	if(!m_held || index < 0)
		return;
	// Leaving the pressed cell for another drops the highlight, and coming back restores it.
	m_highlightedColor = index == m_pressedColor ? index : -1;
}

void GUI_Outfit_Colors::onLButtonUp(std::int32_t x, std::int32_t y)
{
	if(!m_held)
		return;
	const std::int32_t index = paletteIndexAt(x, y);
	// Pressing cell 21 and releasing on 22 changes nothing, even if no move was reported in
	// between.
	if(index >= 0 && index == m_highlightedColor)
		outfitDialogColors[m_tab] = std::uint8_t(index);
	cancelPress();
}

void GUI_Outfit_Colors::cancelPress()
{
	m_held = false;
	m_pressedColor = -1;
	m_highlightedColor = -1;
}

void GUI_Outfit_Colors::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	const std::int32_t x = m_rect.x;
	const std::int32_t y = m_rect.y;
	const std::int32_t w = m_rect.w;
	const std::int32_t h = m_rect.h;
	surface->drawPicture(SKIN_SHEET, 308, 198, x + w - 2, y + 16, 2, 2);
	surface->drawPicture(SKIN_SHEET, 308, 198, x, y + h - 2, 2, 2);
	surface->drawPictureTiled(SKIN_SHEET, 210, 198, 96, 2, x, y + 16, w - 2, 2);
	surface->drawPictureTiled(SKIN_SHEET, 276, 0, 2, 96, x, y + 18, 2, h - 20);
	surface->drawPictureTiled(SKIN_SHEET, 0, 96, 96, 2, x + 2, y + h - 2, w - 2, 2);
	surface->drawPictureTiled(SKIN_SHEET, 0, 98, 2, 96, x + w - 2, y + 18, 2, h - 20);

	surface->drawPicture(SKIN_SHEET, 210, 200, x, y, 62, 16);
	for(std::int32_t tab = 1; tab < TAB_COUNT; ++tab)
	{
		surface->drawPicture(SKIN_SHEET, 304, 200, x + 63 * tab - 1, y, 2, 16);
		surface->drawPicture(SKIN_SHEET, 211, 200, x + 63 * tab + 1, y, 61, 16);
	}
	surface->drawPicture(SKIN_SHEET, 304, 200, x + 251, y, 2, 16);
	// Drawn after the border line at y + 16 and 18 pixels high instead of 16, so the selected tab
	// covers the line and opens into the panel.
	surface->drawPicture(SKIN_SHEET, 114, 200, x + 63 * m_tab, y, 62, 18);
	surface->drawPicture(SKIN_SHEET, 208, 200, x + 63 * m_tab + 62, y, 2, 18);
	for(std::int32_t tab = 0; tab < TAB_COUNT; ++tab)
		g_engine.drawText(2, x + 22 + 63 * tab, y + 5, TAB_CAPTIONS[tab], 255, 255, 255, 0);

	for(std::int32_t i = 0; i < PALETTE_COLUMNS * PALETTE_ROWS; ++i)
	{
		// The reverse of paletteIndexAt: index 21 is column 2, row 1, so its corner is 30 right
		// and 33 below the widget's.
		const std::int32_t cx = x + PALETTE_LEFT + CELL_SIZE * (i % PALETTE_COLUMNS);
		const std::int32_t cy = y + PALETTE_TOP + CELL_SIZE * (i / PALETTE_COLUMNS);
		std::uint8_t red, green, blue;
		outfitColorToRgb(std::uint8_t(i), red, green, blue);
		surface->fillRect(cx + 2, cy + 2, 8, 8, red, green, blue, 255);
		if(i == outfitDialogColors[m_tab])
		{
			surface->drawPicture(SKIN_SHEET, 222, 134, cx, cy, 12, 12);
			// Pictures of 12 pixels in cells of 13 leave a gap of one. The outline runs from cx -
			// 1 to cx + 12, inside the gaps, so neighbours drawn later do not paint over it.
			surface->drawRectOutline(cx - 1, cy - 1, 14, 14, 1, 255, 255, 255, 255);
		}
		else
			surface->drawPicture(SKIN_SHEET, 222, i == m_highlightedColor ? 134 : 122, cx, cy, 12, 12);
	}
}
