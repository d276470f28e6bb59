/*
 * Builds, sizes, draws and hit-tests a pop-up menu. Entries are added first, in the order of their
 * rows, and placeAt then measures them and fixes the rect; an entry added later would not be
 * counted in the size. Drawing and hit-testing both go through walkRows and rowBox, so the
 * highlighted row is the one a click chooses. The row and separator steps are shared with placeAt,
 * whose height must match what walkRows lays out.
 */
#include "gui/GUI_ContextMenu.h"

#include "engine/Engine.h"
#include "gui/Skin.h"

#include <algorithm>

namespace
{
const std::uint8_t MENU_FONT = 1;
const std::int32_t MINIMUM_WIDTH = 120;
const std::int32_t ROW_STEP = 19;
const std::int32_t SEPARATOR_STEP = 8;
const std::int32_t FIRST_LINE = 6;
const std::int32_t ROW_HEIGHT = 16;
const std::uint8_t TEXT_COLOR = 223;

// The same tick boxes as the check box's.
struct BoxLook
{
	std::uint8_t flag;
	std::int32_t sourceY;
};
const BoxLook BOX_LOOKS[] = {{CONTEXT_MENU_TICKED, 108}, {CONTEXT_MENU_UNTICKED, 96}};

bool hasBox(const ContextMenuChild& entry)
{
	return (entry.m_flags & (CONTEXT_MENU_TICKED | CONTEXT_MENU_UNTICKED)) != 0;
}

bool separatorBefore(const std::vector<ContextMenuChild>& entries, size_t index)
{
	// The mark sits on the entry above, so a separator after the last entry takes no room and is
	// not drawn.
	return index > 0 && (entries[index - 1].m_flags & CONTEXT_MENU_SEPARATOR_AFTER) != 0;
}

// Walks the rows from the top: calls visit(index, text line y) for every entry and stops when it
// returns true. Returns the index it stopped at, or -1.
template<typename Visit>
std::int32_t walkRows(const std::vector<ContextMenuChild>& entries, const Rect& rect, Visit visit)
{
	std::int32_t y = rect.y + FIRST_LINE;
	for(size_t index = 0; index < entries.size(); ++index)
	{
		if(separatorBefore(entries, index))
			y += SEPARATOR_STEP;
		if(visit(index, y))
			return std::int32_t(index);
		y += ROW_STEP;
	}
	return -1;
}

Rect rowBox(const Rect& rect, std::int32_t lineY)
{
	// The box starts 2 pixels above the text line and is 16 high while rows are 19 apart, which
	// leaves 3 pixels between rows that belong to no entry.
	return Rect(rect.x + 4, lineY - 2, rect.w - 8, ROW_HEIGHT);
}
}

void GUI_ContextMenu::addEntry(std::uint8_t flags, std::uint32_t eventId, const std::string& text,
	const std::string& shortcut)
{
	ContextMenuChild entry;
	entry.m_text = text;
	entry.m_shortcut = shortcut;
	entry.m_eventId = eventId;
	entry.m_flags = flags;
	m_entries.push_back(entry);
}

void GUI_ContextMenu::addSeparator()
{
	if(!m_entries.empty())
		m_entries.back().m_flags |= CONTEXT_MENU_SEPARATOR_AFTER;
}

void GUI_ContextMenu::placeAt(std::int32_t x, std::int32_t y)
{
	std::int32_t width = MINIMUM_WIDTH;
	std::int32_t height = 14;
	for(size_t index = 0; index < m_entries.size(); ++index)
	{
		const ContextMenuChild& entry = m_entries[index];
		// A text of 100 pixels with a shortcut of 40 and a tick box needs 100 + 12 + 40 + 6 + 16 =
		// 174; the widest entry sets the menu's width.
		std::int32_t entryWidth = std::int32_t(g_engine.getTextWidth(MENU_FONT, entry.m_text)) + 12;
		if(!entry.m_shortcut.empty())
			entryWidth += std::int32_t(g_engine.getTextWidth(MENU_FONT, entry.m_shortcut)) + 6;
		if(hasBox(entry))
			entryWidth += 16;
		width = std::max(width, entryWidth);
		if(separatorBefore(m_entries, index))
			height += SEPARATOR_STEP;
		height += ROW_STEP;
	}
	// Trims the last step so that the frame ends 4 pixels below the last row: one entry gives 14 +
	// 19 - 9 = 24, and its row covers 4 to 20.
	if(!m_entries.empty())
		height -= 9;

	std::int32_t screenWidth = g_engine.getWindowWidth();
	std::int32_t screenHeight = g_engine.getWindowHeight();
	if(x + width > screenWidth)
		x = screenWidth - width;
	if(y + height > screenHeight)
		y = screenHeight - height;
	// Clamped after the shift, so a menu larger than the window keeps its top-left corner in view
	// and runs over the right or bottom edge.
	m_rect = Rect(std::max(x, 0), std::max(y, 0), width, height);
}

std::int32_t GUI_ContextMenu::entryAt(std::int32_t x, std::int32_t y) const
{
	return walkRows(m_entries, m_rect, [&](size_t, std::int32_t lineY) { return rowBox(m_rect, lineY).contains(x, y); });
}

void GUI_ContextMenu::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	m_hoveredEntry = inside ? entryAt(x, y) : -1;
}

void GUI_ContextMenu::onClick(std::int32_t x, std::int32_t y)
{
	if(!containsPoint(x, y))
		return;
	std::int32_t chosen = entryAt(x, y);
	// The index is -1 between rows, so it is tested before the cast to size_t.
	if(chosen >= 0 && m_handler)
		pushGuiEvent(m_handler, m_entries[size_t(chosen)].m_eventId, 1);
}

void GUI_ContextMenu::renderFrame()
{
	// Not tested for null here; render checks the surface before calling. Corners and edges are 3
	// pixels thick, and the background fills what they leave.
	Surface* surface = g_engine.getSurface().get();
	std::int32_t x = m_rect.x;
	std::int32_t y = m_rect.y;
	std::int32_t w = m_rect.w;
	std::int32_t h = m_rect.h;
	surface->drawPictureTiled(SKIN_SHEET, 0, 0, 96, 96, x + 3, y + 3, w - 6, h - 6);
	surface->drawPicture(SKIN_SHEET, 98, 201, x, y, 3, 3);
	surface->drawPicture(SKIN_SHEET, 101, 201, x + w - 3, y, 3, 3);
	surface->drawPicture(SKIN_SHEET, 98, 204, x, y + h - 3, 3, 3);
	surface->drawPicture(SKIN_SHEET, 101, 204, x + w - 3, y + h - 3, 3, 3);
	surface->drawPictureTiled(SKIN_SHEET, 2, 211, 96, 3, x + 3, y, w - 6, 3);
	surface->drawPictureTiled(SKIN_SHEET, 349, 0, 3, 96, x, y + 3, 3, h - 6);
	surface->drawPictureTiled(SKIN_SHEET, 2, 211, 96, 3, x + 3, y + h - 3, w - 6, 3);
	surface->drawPictureTiled(SKIN_SHEET, 349, 0, 3, 96, x + w - 3, y + 3, 3, h - 6);
}

// The flags are drawn one by one, as the builders set them: an entry that is both plain and ticked
// shows its text twice.
void GUI_ContextMenu::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	renderFrame();
	walkRows(m_entries, m_rect, [&](size_t index, std::int32_t lineY) {
		const ContextMenuChild& entry = m_entries[index];
		std::int32_t x = m_rect.x;
		// With the line above at y 100, this one is at 127 and the separator is drawn at 117,
		// between the upper row's end at 114 and this row's start at 125.
		if(separatorBefore(m_entries, index))
			surface->drawPictureTiled(SKIN_SHEET, 2, 192, 96, 2, x + 4, lineY - SEPARATOR_STEP - 2, m_rect.w - 8, 2);
		// The highlight is filled before the texts, which would otherwise be covered by it. With
		// nothing hovered the index is -1 and matches no row.
		if(std::int32_t(index) == m_hoveredEntry)
		{
			Rect box = rowBox(m_rect, lineY);
			surface->fillRect(box.x, box.y, box.w, box.h, 128, 128, 128, 255);
		}
		if(entry.m_flags & CONTEXT_MENU_PLAIN)
			g_engine.drawText(MENU_FONT, x + 6, lineY, entry.m_text, TEXT_COLOR, TEXT_COLOR, TEXT_COLOR, 0);
		for(const BoxLook& look : BOX_LOOKS)
		{
			if(!(entry.m_flags & look.flag))
				continue;
			surface->drawPicture(SKIN_SHEET, 308, look.sourceY, x + 6, lineY, 12, 12);
			g_engine.drawText(MENU_FONT, x + 22, lineY, entry.m_text, TEXT_COLOR, TEXT_COLOR, TEXT_COLOR, 0);
		}
		if(!entry.m_shortcut.empty())
			g_engine.drawText(MENU_FONT, x + m_rect.w - 6, lineY, entry.m_shortcut, TEXT_COLOR, TEXT_COLOR, TEXT_COLOR, 1);
		// Never stops the walk, so every entry is drawn.
		return false;
	});
}
