/*
 * Answers whether a name is ignored or white-listed from the lists and switches held by g_engine,
 * and lets the player toggle an ignored name, reporting the result as an Event message.
 */
#include "game/IgnoreList.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "ui/panels/VipList.h"

bool isIgnored(const std::string& name)
{
	return g_engine.isIgnoreListActive() && g_engine.getIgnoreList().count(name) != 0;
}

bool isWhiteListed(const std::string& name)
{
	if(g_engine.isVipMessagesAllowed() && isVip(name))
		return true;
	return g_engine.isWhiteListActive() && g_engine.getWhiteList().count(name) != 0;
}

void toggleIgnore(const std::string& name)
{
	auto& ignored = g_engine.getIgnoreList();
	const auto entry = ignored.find(name);
	// A name listed while the list is off is not being ignored yet, so toggling it switches the
	// list on instead of erasing the name.
	if(g_engine.isIgnoreListActive() && entry != ignored.end())
	{
		ignored.erase(entry);
		g_game.showTextMessage(MessageMode::Event, "You are no longer ignoring player " + name + ".");
		return;
	}
	// A name already listed while the list was off keeps its permanent flag.
	g_engine.setIgnoreListActive(true);
	ignored.emplace(name, false);
	g_game.showTextMessage(MessageMode::Event, "You are now ignoring player " + name + ".");
}
