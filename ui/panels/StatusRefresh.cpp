/*
 * Records each refresh call by name through recordStandInCall, without reading game values or
 * touching a window.
 */
#include "ui/panels/StatusRefresh.h"

#include "foundation/StandInCalls.h"

void updateSkillsWindowStats()
{
	recordStandInCall("updateSkillsWindowStats");
}

void updateSkillsWindowSkills()
{
	recordStandInCall("updateSkillsWindowSkills");
}

void updateStatisticsWindow()
{
	recordStandInCall("updateStatisticsWindow");
}
