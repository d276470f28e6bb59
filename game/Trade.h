#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ItemUI;

// One offer of an NPC's trade list. A price of 0 or above 0xFFFFFFFA means the NPC does not trade
// the item that way.
struct NPCTradeItems
{
	std::string m_name;
	// Hundredths of an ounce.
	std::uint32_t m_weight = 0;
	std::uint32_t m_buyPrice = 0;
	std::uint32_t m_sellPrice = 0;
	std::uint16_t m_itemId = 0;
	std::uint8_t m_subType = 0;
};

// What the server told of the trade with an NPC: its offers, and the player's money and goods by
// item id. Open from the offer until the server ends the trade.
struct NpcTrade
{
	std::string m_npcName;
	std::vector<NPCTradeItems> m_offers;
	std::map<std::uint16_t, std::uint16_t> m_goods;
	std::uint64_t m_money = 0;
	// The item paid with; 0 for gold.
	std::uint16_t m_currency = 0;
	bool m_open = false;
};

// One side of a trade between players: whose offer it is and the items, in the server's order.
struct TradeOffer
{
	std::string m_name;
	std::vector<std::unique_ptr<ItemUI>> m_items;
	bool m_received = false;
};

// The trade between players: the player's own offer and the partner's counteroffer as the server
// sent them. Open from the first offer until the server ends the trade.
struct PlayerTrade
{
	TradeOffer m_own;
	TradeOffer m_counter;
	bool m_open = false;
};

// The trade windows as the session opens, fills and closes them from the server's messages. They
// read the items from the session's trade state (Game::getNpcTrade, Game::getPlayerTrade), which
// keeps owning them.
void openNpcTrade(const std::string& npcName, std::uint16_t currency, const std::vector<NPCTradeItems>& offers);
void setNpcTradeGoods(std::uint64_t money, const std::map<std::uint16_t, std::uint16_t>& goods);
void closeNpcTrade();
// counterOffer is 0 for the player's own offer and 1 for the partner's.
void showTradeOffer(std::uint8_t counterOffer, const TradeOffer& offer);
void closeTradeWindow();
