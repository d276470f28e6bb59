#pragma once

// The skills and statistics windows, as the game protocol calls them after a stats or skills
// message, until those windows are built: each call is written to the stand-in call list
// (foundation/StandInCalls.h). The status bars and the inventory's labels are real.
#include "ui/panels/InventoryPanel.h"
#include "ui/panels/StatusBars.h"

void updateSkillsWindowStats();
void updateSkillsWindowSkills();
void updateStatisticsWindow();
