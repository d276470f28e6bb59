#pragma once

#include "foundation/Rect.h"
#include "foundation/UserEvents.h"

#include <cstdint>
#include <string>
#include <vector>

// Kinds and marks of a context menu entry. An entry is one of plain, ticked or unticked, plus
// CONTEXT_MENU_SEPARATOR_AFTER where a separator follows it.
enum ContextMenuFlag : std::uint8_t
{
	CONTEXT_MENU_PLAIN = 1,
	CONTEXT_MENU_SEPARATOR_AFTER = 2,
	CONTEXT_MENU_TICKED = 4,
	CONTEXT_MENU_UNTICKED = 8
};

// One entry: its label, a hint drawn at its right end (empty for none), the event id it reports
// and its flags.
struct ContextMenuChild
{
	std::string m_text;
	std::string m_shortcut;
	std::uint32_t m_eventId = 0;
	std::uint8_t m_flags = 0;
};

// The pop-up menu of right clicks. The engine owns the one open menu, routes the pointer to it and
// draws it last. A chosen entry reports its event id with value 1 through the event queue, so the
// handler runs after the menu is gone and takes what it needs from the event id alone.
class GUI_ContextMenu
{
public:
	GUI_ContextMenu() = default;

	void addEntry(std::uint8_t flags, std::uint32_t eventId, const std::string& text, const std::string& shortcut);
	// Marks the last entry as followed by a separator; nothing when there is none.
	void addSeparator();
	void setHandler(GuiEventHandler handler) { m_handler = handler; }

	// Sizes the menu for its entries and puts it at (x, y), shifted to fit into the engine window
	// but never above or left of it.
	void placeAt(std::int32_t x, std::int32_t y);
	const Rect& getRect() const { return m_rect; }
	bool containsPoint(std::int32_t x, std::int32_t y) const { return m_rect.contains(x, y); }
	std::int32_t getHoveredEntry() const { return m_hoveredEntry; }
	const std::vector<ContextMenuChild>& getEntries() const { return m_entries; }

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside);
	// Reports the entry under the point; frame, separator gaps and the space between rows choose
	// nothing.
	void onClick(std::int32_t x, std::int32_t y);
	void render();

private:
	// The index of the first entry whose row contains the point, or -1.
	std::int32_t entryAt(std::int32_t x, std::int32_t y) const;
	void renderFrame();

	std::vector<ContextMenuChild> m_entries;
	GuiEventHandler m_handler = nullptr;
	Rect m_rect;
	std::int32_t m_hoveredEntry = -1;
};
