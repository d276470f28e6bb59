#pragma once

#include "game/NpcTradeItems.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ItemUI;

// What the server told of the trade with an NPC: its offers, and the player's money and goods by
// item id. Open from the offer until the server's close message.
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
// sent them. Open from the first offer until the server's close message, which empties it.
struct PlayerTrade
{
	TradeOffer m_own;
	TradeOffer m_counter;
	bool m_open = false;
};

// The trade windows as the session opens, fills and closes them from the server's messages. The
// player trade window takes its own copies of the offered items.
void openNpcTrade(const std::string& npcName, std::uint16_t currency, const std::vector<NPCTradeItems>& offers);
void setNpcTradeGoods(std::uint64_t money, const std::map<std::uint16_t, std::uint16_t>& goods);
void closeNpcTrade();
void showTradeOffer(bool counterOffer, const std::string& name, std::vector<std::unique_ptr<ItemUI>> items);
void closeTradeWindow();
