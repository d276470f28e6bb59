#pragma once

// What the game protocol refreshes after a stats or skills message: the status bars, the
// inventory's labels, and the skills and statistics windows when they are open.
#include "ui/panels/InventoryPanel.h"
#include "ui/panels/StatusBars.h"

void updateSkillsWindowStats();
void updateSkillsWindowSkills();
void updateStatisticsWindow();
