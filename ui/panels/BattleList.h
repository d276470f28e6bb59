#pragma once

// The creatures the battle and party windows list. The map registers every creature it knows
// here and, once per frame after drawing their names, the visibility pass decides which of them
// count as in the battle list. The windows rebuild their rows from this list when it changed.

#include <cstddef>
#include <cstdint>
#include <vector>

class Creature;

// The orders of the battle list, as BattleSortmethod holds them.
enum BattleSortOrder : std::uint8_t
{
	BATTLE_SORT_TIME_ASCENDING = 0,
	BATTLE_SORT_TIME_DESCENDING = 1,
	BATTLE_SORT_DISTANCE_ASCENDING = 2,
	BATTLE_SORT_DISTANCE_DESCENDING = 3,
	BATTLE_SORT_HEALTH_ASCENDING = 4,
	BATTLE_SORT_HEALTH_DESCENDING = 5,
	BATTLE_SORT_NAME_ASCENDING = 6,
	BATTLE_SORT_NAME_DESCENDING = 7,
	BATTLE_SORT_ORDER_COUNT = 8
};

// Every creature the map knows, in the current order; the map owns them.
const std::vector<Creature*>& getBattleList();
// The creature at the index, or null past the end.
Creature* battleCreatureAt(std::size_t index);

void addBattleCreature(Creature* creature);
void removeBattleCreature(Creature* creature);
void clearBattleList();
void updateBattleVisibility();
// Health or places changed; the list sorts itself again before it is drawn next.
void markBattleListUnsorted();
void markPartyListDirty();

// Sorts the list now by the current order and asks both windows to rebuild their rows.
void sortBattleList();
void sortBattleListIfAsked();
// True once after the rows of that window were asked to be rebuilt.
bool takeRowRefill(bool party);
// The window's rows were built from the list as it stands, or still have to be.
void setBattleRowsCurrent(bool party, bool current);

bool isShownInBattleList(const Creature& creature);
bool isShownInPartyList(const Creature& creature);
