/*
 * Works out what an NPC trade costs and how many items it may cover, from the terms passed in and
 * without state of its own. maxNpcTradeAmount starts from the smallest of the amount cap, the
 * capacity limit and the money limit and lets npcTradeTotalPrice decide, so the limit and the
 * shown price agree.
 */
#include "ui/dialogs/NpcTradeRules.h"

#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
const std::uint16_t NO_LIMIT = 65535;
const std::int32_t SLOTS_PER_BAG = 20;
const std::int32_t BAG_PRICE = 20;
const std::int32_t PIECES_PER_SLOT = 100;
const double MAX_HUNDREDTHS = 4294967295.0;
const std::uint32_t HIGHEST_PRICE = 4294967290u;

// The number of items the free capacity carries. The server's capacity may be negative, huge or
// not a number, and the weight may be 0: none of them may reach the conversion or the division.
std::uint16_t capacityLimit(const NpcTradeTerms& terms)
{
	if(terms.m_ignoreCapacity || terms.m_weight == 0)
		return NO_LIMIT;
	double hundredths = terms.m_freeCapacity * 100.0;
	if(std::isnan(hundredths) || hundredths < 0.0)
		hundredths = 0.0;
	// Converting a double beyond the 32-bit range is undefined, so the value is cut first. A
	// capacity of 12.5 gives 1250 hundredths, and a weight of 300 then allows 4 items.
	hundredths = std::min(hundredths, MAX_HUNDREDTHS);
	const std::uint32_t items = std::uint32_t(hundredths) / terms.m_weight;
	return std::uint16_t(std::min<std::uint32_t>(items, NO_LIMIT));
}

std::uint16_t moneyLimit(const NpcTradeTerms& terms)
{
	if(terms.m_price == 0)
		return NO_LIMIT;
	return std::uint16_t(std::min<std::uint64_t>(terms.m_money / terms.m_price, NO_LIMIT));
}
}

std::uint16_t npcTradeAmountCap(const Game& game, bool buying)
{
	const GameFeature feature = buying ? FeatureLargeBuyAmount : FeatureLargeSellAmount;
	return game.hasFeature(feature) ? 10000 : 100;
}

std::uint64_t npcTradeTotalPrice(const NpcTradeTerms& terms, std::int32_t amount)
{
	if(amount <= 0)
		return 0;
	std::uint64_t total = std::uint64_t(terms.m_price) * std::uint64_t(amount);
	if(terms.m_buying && terms.m_buyInBags)
	{
		// Both divisions round up: 101 stackable pieces need 2 slots and 1 bag, while 21 single
		// items need 2 bags and add 40.
		const std::int32_t slots = terms.m_stackable ? (amount + PIECES_PER_SLOT - 1) / PIECES_PER_SLOT : amount;
		total += std::uint64_t((slots + SLOTS_PER_BAG - 1) / SLOTS_PER_BAG) * BAG_PRICE;
	}
	return total;
}

std::uint16_t maxNpcTradeAmount(const NpcTradeTerms& terms, std::uint16_t sellable)
{
	if(!terms.m_buying)
		return std::min(terms.m_amountCap, sellable);
	// The money limit leaves out the bags, so the loop steps down until the full price fits: 100
	// money at price 10 starts at 10 and ends at 8, which costs 80 plus 20 for a bag.
	const std::uint16_t limit = std::min({terms.m_amountCap, capacityLimit(terms), moneyLimit(terms)});
	// One item is offered even when the capacity alone allows none, as long as it can be paid.
	for(std::int32_t amount = std::max<std::int32_t>(limit, 1); amount >= 1; --amount)
	{
		if(npcTradeTotalPrice(terms, amount) <= terms.m_money)
			return std::uint16_t(amount);
	}
	return 0;
}

std::uint16_t npcTradeSellableCount(std::uint16_t owned, bool keepEquipped, const std::vector<std::uint16_t>& equipped)
{
	if(!keepEquipped)
		return owned;
	std::uint16_t count = owned;
	for(const std::uint16_t worn : equipped)
	{
		// Stopping here keeps the unsigned count from wrapping below 0.
		if(worn >= count)
			return 0;
		count = std::uint16_t(count - worn);
	}
	return count;
}

bool npcTradeHasPrice(std::uint32_t price)
{
	return price >= 1 && price <= HIGHEST_PRICE;
}

std::string npcTradePriceText(std::uint32_t price, std::uint32_t weight)
{
	char text[64];
	// The weight is in hundredths of an ounce: 1250 prints as 12.50.
	std::snprintf(text, sizeof(text), "Price: %u, %u.%02u oz", unsigned(price), unsigned(weight / 100),
		unsigned(weight % 100));
	return text;
}
