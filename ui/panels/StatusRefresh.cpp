#include "ui/panels/StatusRefresh.h"

#include "foundation/StandInCalls.h"

void updateStatusBars()
{
	recordStandInCall("updateStatusBars");
}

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

void refreshStatLabels()
{
	recordStandInCall("refreshStatLabels");
}
