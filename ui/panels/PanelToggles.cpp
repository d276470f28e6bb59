#include "ui/panels/PanelToggles.h"

// Stand-in until the VIP list panel is built.

std::set<std::string>& getVipNames()
{
	static std::set<std::string> names;
	return names;
}

bool isVip(const std::string& name)
{
	return getVipNames().count(name) != 0;
}
