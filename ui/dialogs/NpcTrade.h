#pragma once

#include "game/NpcTradeItems.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The NPC trade window (panel window 11): an NPC's offers to buy or sell, the amount, the price
// and the player's money. Its state lives from program start to exit; the list rows select an
// offer directly.
extern std::vector<NPCTradeItems> npcTradeItems;
extern std::map<std::uint16_t, std::uint16_t> npcTradeGoods;
// The player's money, or the stock of the currency item.
extern std::uint64_t npcTradeMoney;
// 0: ordinary money.
extern std::uint16_t npcTradeCurrency;
extern bool npcTradeBuying;
// An index into npcTradeItems; -1 none.
extern std::int64_t npcTradeSelected;
// The amount bar holds an amount chosen for the selected offer.
extern bool npcTradeAmountValid;

// Opens the window in buy mode, or refills the open one in place.
void openNpcTrade(const std::string& npcName, std::uint16_t currency, const std::vector<NPCTradeItems>& offers);
void setNpcTradeGoods(std::uint64_t money, const std::map<std::uint16_t, std::uint16_t>& goods);
// Closes the window without telling the server.
void closeNpcTrade();
// Recomputes the amount, the price and the limits for the selected offer.
void refreshNpcTradeLabels();
// The way a list row selects its offer: the amount starts again at 1.
void selectNpcTradeOffer(std::int64_t index);
void openNpcTradeMenu(std::int32_t x, std::int32_t y);
void onNpcTrade(std::uint32_t eventId, std::int32_t value);
// Orders the offers by the current mode's sort order: 0 name, 1 price, 2 weight, else unsorted.
void sortNpcTradeItems();
bool isNpcTradeBuying();
bool isNpcTradeSelling();
