/*
 * Each function passes its own name and a summary of its arguments to recordStandInCall and does
 * nothing else. Lists and maps are reduced to their sizes.
 */
#include "game/Trade.h"

#include "foundation/StandInCalls.h"
#include "world/ItemUI.h"

// The NPC trade and player trade windows are recorded until they are built.

void openNpcTrade(const std::string& npcName, std::uint16_t currency, const std::vector<NPCTradeItems>& offers)
{
	recordStandInCall("openNpcTrade", npcName, currency, offers.size());
}

void setNpcTradeGoods(std::uint64_t money, const std::map<std::uint16_t, std::uint16_t>& goods)
{
	recordStandInCall("setNpcTradeGoods", money, goods.size());
}

void closeNpcTrade()
{
	recordStandInCall("closeNpcTrade");
}

void showTradeOffer(bool counterOffer, const std::string& name, std::vector<std::unique_ptr<ItemUI>> items)
{
	// The items arrive by value, so this function owns them and they are destroyed when it
	// returns.
	recordStandInCall("showTradeOffer", counterOffer ? 1 : 0, name, items.size());
}

void closeTradeWindow()
{
	recordStandInCall("closeTradeWindow");
}
