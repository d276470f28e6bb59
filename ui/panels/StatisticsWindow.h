#pragma once

// The experience statistics window (openStatisticsWindow in SidebarWindows.h; its refresh in
// StatusRefresh.h): experience to the next level, experience per hour and the time to the next
// level, with the level's progress bar.

#include <cstdint>

class GUI_Container;

bool isStatisticsWindowOpen();
// Builds the rows again into the content, or into the open window's content when null.
void refillStatisticsWindow(GUI_Container* content);
void openStatisticsResetMenu(std::int32_t x, std::int32_t y);
void onStatisticsWindow(std::uint32_t eventId, std::int32_t value);
