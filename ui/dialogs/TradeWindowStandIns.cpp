#include "game/Trade.h"

#include "foundation/StandInCalls.h"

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

void showTradeOffer(std::uint8_t counterOffer, const TradeOffer& offer)
{
	recordStandInCall("showTradeOffer", counterOffer, offer.m_name, offer.m_items.size());
}

void closeTradeWindow()
{
	recordStandInCall("closeTradeWindow");
}
