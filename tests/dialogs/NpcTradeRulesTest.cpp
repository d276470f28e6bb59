/*
 * Checks the arithmetic behind trading with an NPC, without opening a window. Small helpers build
 * the trade terms, and tables of cases feed them to the functions for total price, largest amount,
 * sellable count and price text. Weights are in hundredths of an ounce but capacity is in ounces,
 * which the capacity limits depend on. The amount cap alone needs a Game, since it follows the
 * enabled features.
 */
#include "game/Game.h"
#include "ui/dialogs/NpcTradeRules.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
// At 1 oz apiece the free capacity allows a million items, so money or the amount cap decides
// unless withCapacity replaces these values.
NpcTradeTerms buying(std::uint32_t price, std::uint64_t money)
{
	NpcTradeTerms terms;
	terms.m_price = price;
	terms.m_money = money;
	terms.m_weight = 100;
	terms.m_freeCapacity = 1000000.0;
	return terms;
}

NpcTradeTerms inBags(NpcTradeTerms terms, bool stackable)
{
	terms.m_buyInBags = true;
	terms.m_stackable = stackable;
	return terms;
}

NpcTradeTerms withCapacity(NpcTradeTerms terms, double freeCapacity, std::uint32_t weight)
{
	terms.m_freeCapacity = freeCapacity;
	terms.m_weight = weight;
	return terms;
}
}

TEST(NpcTradeRules, TotalPriceAddsTwentyForEveryStartedBag)
{
	struct Case
	{
		const char* name;
		NpcTradeTerms terms;
		std::int32_t amount;
		std::uint64_t total;
	};
	// The bag option stays set for this sale, yet 21 x 7 must remain 147 with no bag price added.
	NpcTradeTerms selling = buying(7, 0);
	selling.m_buying = false;
	selling.m_buyInBags = true;
	// A bag costs 20 and has 20 slots; a slot takes one plain item or up to 100 stackable ones. So
	// 2001 stackable pieces at 1 need 21 slots, hence two bags: 2001 + 40 = 2041.
	const Case cases[] = {
		{"nothing", buying(10, 0), 0, 0},
		{"plain", buying(10, 0), 21, 210},
		{"beyond 32 bits", buying(4294967290u, 0), 10000, 42949672900000ull},
		{"one in a bag", inBags(buying(10, 0), false), 1, 30},
		{"a full bag", inBags(buying(10, 0), false), 20, 220},
		{"a second bag", inBags(buying(10, 0), false), 21, 250},
		{"stackable in one bag", inBags(buying(1, 0), true), 2000, 2020},
		{"stackable in a second bag", inBags(buying(1, 0), true), 2001, 2041},
		{"250 pieces take 3 slots", inBags(buying(1, 0), true), 250, 270},
		{"no bags when selling", selling, 21, 147},
	};
	for(const Case& test : cases)
		EXPECT_EQ(npcTradeTotalPrice(test.terms, test.amount), test.total) << test.name;
}

TEST(NpcTradeRules, MaximumAmountByCapMoneyAndCapacity)
{
	struct Case
	{
		const char* name;
		NpcTradeTerms terms;
		std::uint16_t maximum;
	};
	NpcTradeTerms largeCap = buying(1, 1000000);
	largeCap.m_amountCap = 10000;
	NpcTradeTerms ignoring = withCapacity(buying(1, 1000), 0.0, 100);
	ignoring.m_ignoreCapacity = true;
	const double nan = std::numeric_limits<double>::quiet_NaN();
	// The tightest limit wins. With bags, 8 x 10 + 20 uses up 100, while nine would cost 110. A
	// capacity of 12.5 oz holds five items of 2.5 oz. Lack of capacity still leaves 1, but lack of
	// money gives 0.
	const Case cases[] = {
		{"the cap", buying(1, 1000000), 100},
		{"a larger cap", largeCap, 10000},
		{"money", buying(10, 55), 5},
		{"money with bags", inBags(buying(10, 100), false), 8},
		{"not even one", buying(10, 9), 0},
		{"one in bags cannot be paid", inBags(buying(10, 29), false), 0},
		{"capacity", withCapacity(buying(1, 1000), 12.5, 250), 5},
		{"one even without capacity", withCapacity(buying(1, 1000), 1.0, 250), 1},
		{"negative capacity", withCapacity(buying(1, 1000), -50.0, 100), 1},
		{"capacity not a number", withCapacity(buying(1, 1000), nan, 100), 1},
		{"huge capacity", withCapacity(buying(1, 1000), 1e300, 1), 100},
		{"weight 0", withCapacity(buying(1, 1000), 0.0, 0), 100},
		{"price 0", buying(0, 0), 100},
		{"capacity ignored", ignoring, 100},
	};
	for(const Case& test : cases)
		EXPECT_EQ(maxNpcTradeAmount(test.terms, 0), test.maximum) << test.name;
}

TEST(NpcTradeRules, SellingIsLimitedByTheCapAndWhatCanBeSold)
{
	NpcTradeTerms selling;
	selling.m_buying = false;
	EXPECT_EQ(maxNpcTradeAmount(selling, 37), 37);
	EXPECT_EQ(maxNpcTradeAmount(selling, 500), 100);
	selling.m_amountCap = 10000;
	EXPECT_EQ(maxNpcTradeAmount(selling, 500), 500);
	EXPECT_EQ(maxNpcTradeAmount(selling, 0), 0);

	struct Case
	{
		std::uint16_t owned;
		bool keepEquipped;
		std::vector<std::uint16_t> equipped;
		std::uint16_t sellable;
	};
	// Equipped pieces are taken off the owned count: 10 - 3 - 4 is 3. Where 1 + 7 + 1 exceeds the
	// 5 owned, the unsigned result must stop at 0 and not wrap round.
	const Case cases[] = {
		{3, false, {2}, 3},
		{3, true, {2}, 1},
		{2, true, {2}, 0},
		{10, true, {3, 4}, 3},
		{5, true, {1, 7, 1}, 0},
		{0, true, {}, 0},
	};
	for(const Case& test : cases)
		EXPECT_EQ(npcTradeSellableCount(test.owned, test.keepEquipped, test.equipped), test.sellable)
			<< test.owned << " " << test.keepEquipped;
}

TEST(NpcTradeRules, TheAmountCapFollowsTheModesFeature)
{
	Game game;
	EXPECT_EQ(npcTradeAmountCap(game, true), 100);
	EXPECT_EQ(npcTradeAmountCap(game, false), 100);
	game.enableFeature(FeatureLargeBuyAmount);
	EXPECT_EQ(npcTradeAmountCap(game, true), 10000);
	EXPECT_EQ(npcTradeAmountCap(game, false), 100);
	// The buying feature goes off before the selling one comes on, so a cap read from the wrong
	// mode's feature would show.
	game.disableFeature(FeatureLargeBuyAmount);
	game.enableFeature(FeatureLargeSellAmount);
	EXPECT_EQ(npcTradeAmountCap(game, true), 100);
	EXPECT_EQ(npcTradeAmountCap(game, false), 10000);
}

TEST(NpcTradeRules, RowsShowTradedPricesWithTheWeightInOunces)
{
	// Both edges of the traded range are covered: 0 and 4294967291 are not prices, while 1 and
	// 4294967290 are.
	const struct
	{
		std::uint32_t price;
		bool traded;
	} prices[] = {{0, false}, {1, true}, {4294967290u, true}, {4294967291u, false}, {4294967295u, false}};
	for(const auto& test : prices)
		EXPECT_EQ(npcTradeHasPrice(test.price), test.traded) << test.price;

	EXPECT_EQ(npcTradePriceText(250, 1234), "Price: 250, 12.34 oz");
	EXPECT_EQ(npcTradePriceText(1, 5), "Price: 1, 0.05 oz");
	EXPECT_EQ(npcTradePriceText(4294967290u, 4294967295u), "Price: 4294967290, 42949672.95 oz");
}
