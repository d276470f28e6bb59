#pragma once

// The skills window (toggleSkillsWindow in SidebarWindows.h; the refreshes after stats and skills
// messages in StatusRefresh.h).

#include <cstdint>

class GUI_Container;

bool isSkillsWindowOpen();
// Builds the rows again into the content, or into the open window's content when null.
void buildSkillsContent(GUI_Container* content);
void openSkillsMenu(std::int32_t x, std::int32_t y);
void onSkillsWindow(std::uint32_t eventId, std::int32_t value);
