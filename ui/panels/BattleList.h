#pragma once

// The creatures the battle and party windows list. The map registers every creature it knows
// here; the game view notes each creature it draws, and once per frame, after drawing their names,
// the visibility pass decides which of them count as in the battle list. A window's rows come from
// the creatures it can show (those in the battle list, or the party members) and never from every
// creature the client knows: a frame costs what the windows show.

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

void addBattleCreature(Creature* creature);
void removeBattleCreature(Creature* creature);
void clearBattleList();
// Whether the map registered the creature and has not taken it out since.
bool isBattleListed(const Creature& creature);
// The game view drew the creature in this frame; the next visibility pass takes it in.
void noteCreatureDrawn(Creature& creature);
void updateBattleVisibility();
// Health or places changed; the rows are put in order again before they are drawn next.
void markBattleListUnsorted();
// The creature's party shield changed.
void notePartyShield(Creature& creature);

// The creatures with a row in the battle window (or the party window), in the current order;
// creatures with equal keys in the order the map registered them.
std::vector<Creature*> getBattleRows(bool party);
// True once after the rows of that window were asked to be rebuilt.
bool takeRowRefill(bool party);
// The window's rows were built from the list as it stands, or still have to be.
void setBattleRowsCurrent(bool party, bool current);

bool isShownInBattleList(const Creature& creature);
bool isShownInPartyList(const Creature& creature);
