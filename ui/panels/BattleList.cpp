#include "ui/panels/BattleList.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/PartyShield.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace
{
// The battle list's rows show creatures at most this far from the player.
const std::int32_t ROW_RANGE_X = 7;
const std::int32_t ROW_RANGE_Y = 5;

// Every creature the map knows, with the number of its arrival: a server may make the client know
// hundreds of thousands, so nothing per frame goes through them.
std::unordered_map<const Creature*, std::uint64_t> g_arrivals;
std::uint64_t g_nextArrival = 0;
// The creatures the game view drew in this frame, and those the last pass put in the battle list:
// at most what the view shows.
std::vector<Creature*> g_drawn;
std::vector<Creature*> g_inBattle;
// The known creatures with a party member's shield, at any distance.
std::unordered_set<Creature*> g_partyMembers;
bool g_rowsNeedRefill[2] = {false, false};

void markRowsForRefill()
{
	g_rowsNeedRefill[0] = g_rowsNeedRefill[1] = true;
}

void eraseFrom(std::vector<Creature*>& creatures, const Creature* creature)
{
	auto found = std::find(creatures.begin(), creatures.end(), creature);
	if(found == creatures.end())
		return;
	*found = creatures.back();
	creatures.pop_back();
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
}

void addBattleCreature(Creature* creature)
{
	if(!g_arrivals.emplace(creature, g_nextArrival).second)
		return;
	++g_nextArrival;
	if(isPartyMemberShield(creature->getPartyShield()))
		g_partyMembers.insert(creature);
	markRowsForRefill();
}

// The creature is about to be deleted: no list keeps it.
void removeBattleCreature(Creature* creature)
{
	if(g_arrivals.erase(creature) == 0)
		return;
	if(creature->isDrawnThisFrame())
		eraseFrom(g_drawn, creature);
	if(creature->isInBattleList())
		eraseFrom(g_inBattle, creature);
	creature->setDrawnThisFrame(false);
	creature->setInBattleList(false);
	g_partyMembers.erase(creature);
	if(g_game.getHoveredCreature() == creature->getId())
		g_game.setHoveredCreature(0);
	markRowsForRefill();
}

// The map deleted its creatures already: none of them is looked at again.
void clearBattleList()
{
	g_arrivals.clear();
	g_drawn.clear();
	g_inBattle.clear();
	g_partyMembers.clear();
	g_game.setHoveredCreature(0);
	markRowsForRefill();
}

bool isBattleListed(const Creature& creature)
{
	return g_arrivals.count(&creature) != 0;
}

void noteCreatureDrawn(Creature& creature)
{
	if(creature.isDrawnThisFrame() || !isBattleListed(creature))
		return;
	creature.setDrawnThisFrame(true);
	g_drawn.push_back(&creature);
}

void updateBattleVisibility()
{
	for(Creature* creature : g_drawn)
		if(!creature->isInBattleList())
			creature->setInBattleList(true);
	bool changed = !g_drawn.empty();
	for(Creature* creature : g_inBattle)
	{
		if(creature->isDrawnThisFrame())
			continue;
		if(g_game.getHoveredCreature() == creature->getId())
			g_game.setHoveredCreature(0);
		creature->setInBattleList(false);
		changed = true;
	}
	for(Creature* creature : g_drawn)
		creature->setDrawnThisFrame(false);
	g_inBattle.swap(g_drawn);
	g_drawn.clear();
	if(changed)
		g_rowsNeedRefill[0] = true;
}

void markBattleListUnsorted()
{
	markRowsForRefill();
}

void notePartyShield(Creature& creature)
{
	g_rowsNeedRefill[1] = true;
	if(!isBattleListed(creature))
		return;
	if(isPartyMemberShield(creature.getPartyShield()))
		g_partyMembers.insert(&creature);
	else
		g_partyMembers.erase(&creature);
}

std::vector<Creature*> getBattleRows(bool party)
{
	std::vector<std::pair<std::uint64_t, Creature*>> shown;
	auto consider = [party, &shown](Creature* creature) {
		if(party ? isShownInPartyList(*creature) : isShownInBattleList(*creature))
			shown.emplace_back(g_arrivals.at(creature), creature);
	};
	if(party)
		std::for_each(g_partyMembers.begin(), g_partyMembers.end(), consider);
	else
		std::for_each(g_inBattle.begin(), g_inBattle.end(), consider);
	const std::uint8_t order = g_engine.getBattleSortMethod();
	std::sort(shown.begin(), shown.end(), [order](const auto& a, const auto& b) {
		if(precedes(a.second, b.second, order))
			return true;
		return !precedes(b.second, a.second, order) && a.first < b.first;
	});
	std::vector<Creature*> rows;
	rows.reserve(shown.size());
	for(const auto& [arrival, creature] : shown)
		rows.push_back(creature);
	return rows;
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
