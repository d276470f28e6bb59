/*
 * Decodes the server's messages about NPC shops and player trades and passes the results to
 * g_game. Each handler reads its fields in wire order, since a read left out or moved would shift
 * everything after it. Client version and features decide which fields are there and how wide they
 * are.
 */
#include "net/ProtocolGame.h"

#include "foundation/DebugLog.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "world/ItemUI.h"

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace
{
// The items of a trade offer; those without a type are logged and left out.
std::vector<std::unique_ptr<ItemUI>> readOfferItems(NetworkMessage& message, const char* handler)
{
	// The eof check ends the loop when the message is shorter than its count says, so fewer than
	// count items may come back.
	std::vector<std::unique_ptr<ItemUI>> items;
	const std::uint8_t count = message.getU8();
	for(std::uint32_t i = 0; i < count && !message.eof(); ++i)
	{
		// Read here rather than in readItem, so that the id is still at hand for the log line.
		const std::uint16_t id = message.getU16();
		std::unique_ptr<ItemUI> item(ProtocolGame::readItem(message, id));
		if(item)
		{
			items.push_back(std::move(item));
			continue;
		}
		char line[128];
		std::snprintf(line, sizeof(line), "[ProtocolGame::%s] Item not found(ThingID: %u).", handler, unsigned(id));
		DebugLog::addLogLine(DEBUG_LOG_ERROR, line);
	}
	return items;
}
}

void ProtocolGame::parseNpcTradeOffer(NetworkMessage& message)
{
	const std::uint32_t version = getClientVersion();
	const std::string npcName = hasFeature(FeatureNpcNameInTrade) ? message.getString() : std::string();
	// Below 1203 no currency is sent and 0 is passed on. The string from 1240 on must be skipped,
	// or the count would be read from its bytes.
	const std::uint16_t currency = version >= 1203 ? message.getU16() : 0;
	if(version >= 1240)
		message.skipString();
	const std::uint16_t count = version >= 980 ? message.getU16() : message.getU8();
	std::vector<NPCTradeItems> offers;
	for(std::uint32_t i = 0; i < count && !message.eof(); ++i)
	{
		NPCTradeItems offer;
		offer.m_itemId = message.getU16();
		offer.m_subtype = message.getU8();
		offer.m_name = message.getString();
		offer.m_weight = message.getU32();
		offer.m_buyPrice = message.getU32();
		offer.m_sellPrice = message.getU32();
		offers.push_back(std::move(offer));
	}
	g_game.onNpcTradeOffer(npcName, currency, std::move(offers));
}

void ProtocolGame::parsePlayerGoods(NetworkMessage& message)
{
	const std::uint64_t money = getClientVersion() >= 973 ? message.getU64() : message.getU32();
	const bool wideAmounts = hasFeature(FeatureLargeSellAmount);
	std::map<std::uint16_t, std::uint16_t> goods;
	const std::uint8_t count = message.getU8();
	for(std::uint32_t i = 0; i < count && !message.eof(); ++i)
	{
		const std::uint16_t id = message.getU16();
		// An id sent twice keeps its last amount.
		goods[id] = wideAmounts ? message.getU16() : message.getU8();
	}
	g_game.onPlayerGoods(money, std::move(goods));
}

void ProtocolGame::parseCloseNpcTrade(NetworkMessage&)
{
	g_game.onCloseNpcTrade();
}

void ProtocolGame::parseTradeOwn(NetworkMessage& message)
{
	const std::string name = message.getString();
	// The name has a statement of its own because C++ does not fix the order in which call
	// arguments are evaluated, and the name precedes the items in the message.
	g_game.onTradeOwn(name, readOfferItems(message, "parseTradeOwn"));
}

void ProtocolGame::parseTradeCounter(NetworkMessage& message)
{
	const std::string name = message.getString();
	g_game.onTradeCounter(name, readOfferItems(message, "parseTradeCounter"));
}

void ProtocolGame::parseCloseTrade(NetworkMessage&)
{
	g_game.onCloseTrade();
}
