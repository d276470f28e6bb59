#include "ui/panels/BattleList.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/PartyShield.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The battle list's rows show creatures at most this far from the player.
const std::int32_t ROW_RANGE_X = 7;
const std::int32_t ROW_RANGE_Y = 5;

std::vector<Creature*> g_battleList;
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
}

const std::vector<Creature*>& getBattleList()
{
	return g_battleList;
}

Creature* battleCreatureAt(std::size_t index)
{
	return index < g_battleList.size() ? g_battleList[index] : nullptr;
}

void addBattleCreature(Creature* creature)
{
	std::uint8_t order = currentOrder();
	auto place = g_battleList.end();
	if(!isDisplayTimeOrder(order))
		place = std::find_if(g_battleList.begin(), g_battleList.end(),
			[creature, order](const Creature* listed) { return precedes(creature, listed, order); });
	g_battleList.insert(place, creature);
	markRowsForRefill();
}

void removeBattleCreature(Creature* creature)
{
	auto found = std::find(g_battleList.begin(), g_battleList.end(), creature);
	if(found == g_battleList.end())
		return;
	g_battleList.erase(found);
	if(g_game.getHoveredCreature() == creature->getId())
		g_game.setHoveredCreature(0);
	markRowsForRefill();
}

void clearBattleList()
{
	g_battleList.clear();
	g_game.setHoveredCreature(0);
	markRowsForRefill();
}

void updateBattleVisibility()
{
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
