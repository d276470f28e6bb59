#pragma once

// The side-bar panels that show the player's statistics and skills, as the game protocol calls
// them after a stats or skills message, until the panels are built: each call is written to the
// stand-in call list (foundation/StandInCalls.h).
void updateStatusBars();
void updateSkillsWindowStats();
void updateSkillsWindowSkills();
void updateStatisticsWindow();
void refreshStatLabels();
