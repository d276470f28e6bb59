#include "ui/panels/PanelToggles.h"

#include "foundation/StandInCalls.h"

// Stand-ins until the side-bar panels are built: the calls are only recorded.

void toggleSkillsWindow()
{
	recordStandInCall("toggleSkillsWindow");
}

void toggleBattleList()
{
	recordStandInCall("toggleBattleList");
}

void toggleVipList()
{
	recordStandInCall("toggleVipList");
}

std::set<std::string>& getVipNames()
{
	static std::set<std::string> names;
	return names;
}

bool isVip(const std::string& name)
{
	return getVipNames().count(name) != 0;
}
