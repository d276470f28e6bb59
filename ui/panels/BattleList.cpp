#include "ui/panels/BattleList.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/PartyShield.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace
{
// The battle list's rows show creatures at most this far from the player.
const std::int32_t ROW_RANGE_X = 7;
const std::int32_t ROW_RANGE_Y = 5;

std::vector<Creature*> g_battleList;
// A server may add or remove thousands of creatures between two frames. They wait here and join or
// leave the list in one pass when it is next read, instead of shifting the whole list for each.
std::vector<Creature*> g_arrivals;
// How often each creature is listed, arrivals included, and how many of its entries are to leave.
std::unordered_map<Creature*, std::uint32_t> g_listed;
std::unordered_map<Creature*, std::uint32_t> g_leaving;
bool g_rowsNeedRefill[2] = {false, false};
bool g_needsSort = true;

void markRowsForRefill()
{
	g_rowsNeedRefill[0] = g_rowsNeedRefill[1] = true;
}

std::int32_t distanceFromCentre(const Creature& creature)
{
	const Position& centre = g_map.getCenterPosition();
	const Position& position = creature.getPosition();
	return std::max(std::abs(std::int32_t(position.x) - centre.x), std::abs(std::int32_t(position.y) - centre.y));
}

// Whether a goes before b in the order: strictly less for ascending orders, strictly greater
// for descending ones.
bool precedes(const Creature* a, const Creature* b, std::uint8_t order)
{
	bool descending = (order & 1) != 0;
	auto compare = [descending](const auto& left, const auto& right) {
		return descending ? right < left : left < right;
	};
	switch(order)
	{
		case BATTLE_SORT_TIME_ASCENDING:
		case BATTLE_SORT_TIME_DESCENDING:
			return compare(a->getBattleListTime(), b->getBattleListTime());
		case BATTLE_SORT_DISTANCE_ASCENDING:
		case BATTLE_SORT_DISTANCE_DESCENDING:
			return compare(distanceFromCentre(*a), distanceFromCentre(*b));
		case BATTLE_SORT_HEALTH_ASCENDING:
		case BATTLE_SORT_HEALTH_DESCENDING:
			return compare(a->getHealthPercent(), b->getHealthPercent());
		case BATTLE_SORT_NAME_ASCENDING:
		case BATTLE_SORT_NAME_DESCENDING:
			// Byte by byte as unsigned values, a prefix first.
			return compare(a->getName(), b->getName());
		default:
			return false;
	}
}

std::uint8_t currentOrder()
{
	return g_engine.getBattleSortMethod();
}

bool isDisplayTimeOrder(std::uint8_t order)
{
	return order == BATTLE_SORT_TIME_ASCENDING || order == BATTLE_SORT_TIME_DESCENDING;
}

// Drops the first entries of the creatures that are to leave, as many of each as left. The list goes
// before the arrivals, so a departure takes the entry that was there when it was asked, also when
// another creature came at the same address since.
void dropLeaving(std::vector<Creature*>& entries)
{
	entries.erase(std::remove_if(entries.begin(), entries.end(), [](Creature* creature) {
		auto leaving = g_leaving.find(creature);
		if(leaving == g_leaving.end())
			return false;
		if(--leaving->second == 0)
			g_leaving.erase(leaving);
		return true;
	}), entries.end());
}

// Brings the waiting departures and arrivals into the list. In a sorted list an arrival goes where
// inserting it alone would have put it: after every entry it does not strictly precede; so the
// arrivals, sorted stably, merge in after equal entries and in the order they came. Distances and
// health change while the list stands, so a list that is no longer sorted takes them at its end and
// is sorted whole before it is next shown.
void settleBattleList()
{
	if(!g_leaving.empty())
	{
		dropLeaving(g_battleList);
		dropLeaving(g_arrivals);
	}
	if(g_arrivals.empty())
		return;
	const std::uint8_t order = currentOrder();
	const std::size_t listed = g_battleList.size();
	g_battleList.insert(g_battleList.end(), g_arrivals.begin(), g_arrivals.end());
	g_arrivals.clear();
	// The display-time orders append.
	if(isDisplayTimeOrder(order))
		return;
	auto earlier = [order](const Creature* a, const Creature* b) { return precedes(a, b, order); };
	const auto middle = g_battleList.begin() + std::ptrdiff_t(listed);
	if(!std::is_sorted(g_battleList.begin(), middle, earlier))
	{
		g_needsSort = true;
		return;
	}
	std::stable_sort(middle, g_battleList.end(), earlier);
	std::inplace_merge(g_battleList.begin(), middle, g_battleList.end(), earlier);
}
}

const std::vector<Creature*>& getBattleList()
{
	settleBattleList();
	return g_battleList;
}

Creature* battleCreatureAt(std::size_t index)
{
	settleBattleList();
	return index < g_battleList.size() ? g_battleList[index] : nullptr;
}

void addBattleCreature(Creature* creature)
{
	g_arrivals.push_back(creature);
	++g_listed[creature];
	markRowsForRefill();
}

void removeBattleCreature(Creature* creature)
{
	auto listed = g_listed.find(creature);
	if(listed == g_listed.end())
		return;
	if(--listed->second == 0)
		g_listed.erase(listed);
	++g_leaving[creature];
	if(g_game.getHoveredCreature() == creature->getId())
		g_game.setHoveredCreature(0);
	markRowsForRefill();
}

void clearBattleList()
{
	g_battleList.clear();
	g_arrivals.clear();
	g_listed.clear();
	g_leaving.clear();
	g_game.setHoveredCreature(0);
	markRowsForRefill();
}

void updateBattleVisibility()
{
	settleBattleList();
	for(Creature* creature : g_battleList)
	{
		if(creature->isDrawnThisFrame())
		{
			g_rowsNeedRefill[0] = true;
			if(!creature->isInBattleList())
				creature->setInBattleList(true);
			creature->setDrawnThisFrame(false);
		}
		else if(creature->isInBattleList())
		{
			if(g_game.getHoveredCreature() == creature->getId())
				g_game.setHoveredCreature(0);
			creature->setInBattleList(false);
			g_rowsNeedRefill[0] = true;
		}
	}
	if(g_rowsNeedRefill[0] && isDisplayTimeOrder(currentOrder()))
		markBattleListUnsorted();
}

void markBattleListUnsorted()
{
	g_needsSort = true;
}

void markPartyListDirty()
{
	g_rowsNeedRefill[1] = true;
}

void sortBattleList()
{
	settleBattleList();
	std::uint8_t order = currentOrder();
	std::sort(g_battleList.begin(), g_battleList.end(),
		[order](const Creature* a, const Creature* b) { return precedes(a, b, order); });
	markRowsForRefill();
}

void sortBattleListIfAsked()
{
	if(!g_needsSort)
		return;
	sortBattleList();
	g_needsSort = false;
}

bool takeRowRefill(bool party)
{
	bool asked = g_rowsNeedRefill[party];
	g_rowsNeedRefill[party] = false;
	return asked;
}

void setBattleRowsCurrent(bool party, bool current)
{
	g_rowsNeedRefill[party] = !current;
}

bool isShownInBattleList(const Creature& creature)
{
	const Creature* player = g_map.getLocalPlayer();
	if(!player || creature.isLocalPlayer() || &creature == player || !creature.isInBattleList())
		return false;
	const Position& here = player->getPosition();
	const Position& there = creature.getPosition();
	return std::abs(std::int32_t(there.x) - here.x) <= ROW_RANGE_X &&
		std::abs(std::int32_t(there.y) - here.y) <= ROW_RANGE_Y;
}

bool isShownInPartyList(const Creature& creature)
{
	return !creature.isLocalPlayer() && &creature != g_map.getLocalPlayer() && isPartyMemberShield(creature.getPartyShield());
}
