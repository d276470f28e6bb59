#include "game/IgnoreList.h"

#include "engine/Engine.h"
#include "foundation/StandInCalls.h"

bool isIgnored(const std::string& name)
{
	return g_engine.getIgnoreList().count(name) != 0;
}

bool isWhiteListed(const std::string& name)
{
	return g_engine.getWhiteList().count(name) != 0;
}

// Stand-in until the game session keeps the lists: the call is only recorded.
void toggleIgnore(const std::string& name)
{
	recordStandInCall("toggleIgnore", name);
}
