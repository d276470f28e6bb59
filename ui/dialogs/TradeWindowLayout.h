#pragma once

#include <cstdint>

class GUI_PanelWindow;

// The parts of a trade window that follow its height, by element id: a list between a section
// above and a section below it, and the minimise button.
struct TradeWindowParts
{
	std::int32_t m_list;
	std::int32_t m_topSection;
	std::int32_t m_bottomSection;
	std::int32_t m_minimiseButton;
};

// A trade window's frame as its handler sees it: the side-bar window, its parts, and the events its
// minimise button and a new height report.
struct TradeWindowFrame
{
	std::int32_t m_panelWindowId;
	TradeWindowParts m_parts;
	std::uint32_t m_minimiseEvent;
	std::uint32_t m_heightEvent;
	// The bottom section keeps this many pixels between its top and the window's bottom edge.
	std::int32_t m_bottomFromBottom;
};

// The frame's own events of the open window: minimising it to its title row (hiding the list and
// both sections) or restoring it, and a new height, of which the list takes all but
// `listHeightLess`. Returns the open window for its other events; null when the event was one of
// these or the window is not open.
GUI_PanelWindow* handleTradeWindowFrame(const TradeWindowFrame& frame, std::uint32_t eventId, std::int32_t value,
	std::int32_t listHeightLess);
