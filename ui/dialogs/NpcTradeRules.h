#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Game;

// The arithmetic of an NPC trade for the selected offer, free of the window: what an amount
// costs, how many the player can buy or sell, and the largest amount the server accepts.
struct NpcTradeTerms
{
	// The player's money, or the stock of the trade's currency item.
	std::uint64_t m_money = 0;
	// In ounces, as the server reports it; may be negative or not a number.
	double m_freeCapacity = 0.0;
	// The offer's price in the current mode.
	std::uint32_t m_price = 0;
	// In hundredths of an ounce.
	std::uint32_t m_weight = 0;
	std::uint16_t m_amountCap = 100;
	bool m_buying = true;
	bool m_stackable = false;
	bool m_buyInBags = false;
	bool m_ignoreCapacity = false;
};

// 10000 when the protocol allows large amounts in the current mode, else 100.
std::uint16_t npcTradeAmountCap(const Game& game, bool buying);
// The price of `amount` items, with 20 gold for every started 20 bag slots when buying in
// shopping bags (a stackable item takes one slot per 100 pieces).
std::uint64_t npcTradeTotalPrice(const NpcTradeTerms& terms, std::int32_t amount);
// The largest amount the player can buy within the cap, capacity and money (0 when not even
// one item can be paid), or sell within the cap and `sellable`.
std::uint16_t maxNpcTradeAmount(const NpcTradeTerms& terms, std::uint16_t sellable);
// The owned count, less the counts of equipped items of the same id when keep-equipped is on;
// 0 as soon as one equipped stack holds them all.
std::uint16_t npcTradeSellableCount(std::uint16_t owned, bool keepEquipped, const std::vector<std::uint16_t>& equipped);
// Whether the NPC trades an offer at this price in the current mode: 0 and the values above
// 4294967290 mean it does not.
bool npcTradeHasPrice(std::uint32_t price);
// A list row's second line: the price and the weight in ounces with two decimals.
std::string npcTradePriceText(std::uint32_t price, std::uint32_t weight);
