#include "NetFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "support/LogCapture.h"
#include "world/ItemUI.h"
#include "world/ThingTypeDatabase.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

const std::uint16_t SWORD = 100;
const std::uint16_t COINS = 101;
const std::uint16_t NO_TYPE = 5000;

class GameTradeMessages : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		auto& items = g_thingTypes.m_types[THING_CATEGORY_ITEM];
		items.clear();
		items.resize(COINS + 1);
		items[COINS].m_flags = ThingFlag::Stackable;
		for(std::uint16_t id = 0; id < items.size(); ++id)
		{
			items[id].m_id = id;
			items[id].m_category = THING_CATEGORY_ITEM;
		}
	}

	void TearDown() override
	{
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		g_game.reset();
		g_thingTypes.m_types[THING_CATEGORY_ITEM].clear();
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}

	std::uint32_t m_savedVersion = 772;
};

void addOffer(Bytes& bytes, std::uint16_t id, const std::string& name, std::uint32_t buy, std::uint32_t sell)
{
	appendU16(bytes, id);
	bytes.push_back(2);
	addString(bytes, name);
	appendU32(bytes, 1250);
	appendU32(bytes, buy);
	appendU32(bytes, sell);
}
}

TEST_F(GameTradeMessages, NpcOfferByVersion)
{
	struct Case
	{
		std::uint32_t m_version;
		bool m_name;
		bool m_wideCount;
		bool m_currency;
		bool m_skippedText;
	};
	const Case cases[] = {
		{772, false, false, false, false},
		{979, true, false, false, false},
		{980, true, true, false, false},
		{1203, true, true, true, false},
		{1240, true, true, true, true},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_version);
		Bytes message = {0x7A};
		if(test.m_name)
			addString(message, "Oswin");
		if(test.m_currency)
			appendU16(message, COINS);
		if(test.m_skippedText)
			addString(message, "ignored");
		if(test.m_wideCount)
			appendU16(message, 2);
		else
			message.push_back(2);
		addOffer(message, SWORD, "sword", 500, 0);
		addOffer(message, COINS, "coin", 0, 0xFFFFFFFF);
		parseAndCheckAlignment(test.m_version, message);
		const NpcTrade& trade = g_game.getNpcTrade();
		EXPECT_TRUE(trade.m_open);
		EXPECT_EQ(trade.m_npcName, test.m_name ? "Oswin" : "");
		EXPECT_EQ(trade.m_currency, test.m_currency ? COINS : 0);
		ASSERT_EQ(trade.m_offers.size(), 2u);
		EXPECT_EQ(trade.m_offers[0].m_name, "sword");
		EXPECT_EQ(trade.m_offers[0].m_itemId, SWORD);
		EXPECT_EQ(trade.m_offers[0].m_subtype, 2);
		EXPECT_EQ(trade.m_offers[0].m_weight, 1250u);
		EXPECT_EQ(trade.m_offers[0].m_buyPrice, 500u);
		EXPECT_EQ(trade.m_offers[1].m_sellPrice, 0xFFFFFFFFu);
		parseAndCheckAlignment(test.m_version, {0x7C});
		EXPECT_FALSE(g_game.getNpcTrade().m_open);
	}
}

TEST_F(GameTradeMessages, GoodsMoneyWidthAndRepeatedIds)
{
	// Below 973 a u32 of money and u8 amounts; a repeated id keeps its last amount.
	Bytes early = {0x7B};
	appendU32(early, 1234);
	early.push_back(3);
	appendU16(early, SWORD);
	early.push_back(1);
	appendU16(early, COINS);
	early.push_back(40);
	appendU16(early, SWORD);
	early.push_back(2);
	parseAndCheckAlignment(972, early);
	EXPECT_EQ(g_game.getNpcTrade().m_money, 1234u);
	EXPECT_EQ(g_game.getNpcTrade().m_goods, (std::map<std::uint16_t, std::uint16_t>{{SWORD, 2}, {COINS, 40}}));

	// From 973 a u64; with the large sell amounts two-byte amounts.
	Bytes late = {0x7B};
	appendU32(late, 0);
	appendU32(late, 1);
	late.push_back(1);
	appendU16(late, COINS);
	appendU16(late, 1000);
	EXPECT_TRUE(parseAligned(1100, late, {FeatureLargeSellAmount}));
	EXPECT_EQ(g_game.getNpcTrade().m_money, 0x100000000u);
	EXPECT_EQ(g_game.getNpcTrade().m_goods, (std::map<std::uint16_t, std::uint16_t>{{COINS, 1000}}));
}

TEST_F(GameTradeMessages, PlayerOffersAndClose)
{
	LogCapture log;
	Bytes own = {0x7D};
	addString(own, "Mira");
	own.push_back(2);
	appendU16(own, SWORD);
	appendU16(own, COINS);
	own.push_back(25);
	parseAndCheckAlignment(772, own);
	const PlayerTrade& trade = g_game.getPlayerTrade();
	EXPECT_TRUE(trade.m_open);
	EXPECT_TRUE(trade.m_own.m_received);
	EXPECT_FALSE(trade.m_counter.m_received);
	EXPECT_EQ(trade.m_own.m_name, "Mira");
	ASSERT_EQ(trade.m_own.m_items.size(), 2u);
	EXPECT_EQ(trade.m_own.m_items[0]->getId(), SWORD);
	EXPECT_EQ(trade.m_own.m_items[1]->getCount(), 25);

	// An item without a type is logged and left out; the others keep their order. It is the last
	// item here, because the bytes after an unknown item cannot be read.
	Bytes counter = {0x7E};
	addString(counter, "Bo");
	counter.push_back(2);
	appendU16(counter, SWORD);
	appendU16(counter, NO_TYPE);
	parseAndCheckAlignment(772, counter);
	EXPECT_EQ(trade.m_counter.m_name, "Bo");
	ASSERT_EQ(trade.m_counter.m_items.size(), 1u);
	EXPECT_EQ(trade.m_counter.m_items[0]->getId(), SWORD);
	// The trade window may log too (here: no side panel to dock in).
	bool logged = false;
	for(const std::string& line : log.getLines())
		logged = logged || line.find("[ProtocolGame::parseTradeCounter] Item not found(ThingID: 5000).") != std::string::npos;
	EXPECT_TRUE(logged);

	parseAndCheckAlignment(772, {0x7F});
	EXPECT_FALSE(trade.m_open);
	EXPECT_TRUE(trade.m_own.m_items.empty());
	EXPECT_TRUE(trade.m_counter.m_items.empty());
}
