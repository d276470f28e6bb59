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

// For a new window height: the list takes the height less `listHeightLess`, and the bottom section
// keeps `bottomFromBottom` pixels between its top and the window's bottom edge.
void fitTradeWindowToHeight(GUI_PanelWindow& window, const TradeWindowParts& parts, std::int32_t height,
	std::int32_t listHeightLess, std::int32_t bottomFromBottom);
// Minimises the window to its title row, hiding the list and both sections, or restores it.
void toggleMinimisedTradeWindow(GUI_PanelWindow& window, const TradeWindowParts& parts);
