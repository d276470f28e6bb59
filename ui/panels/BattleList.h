#pragma once

// The battle list as the world model calls it, until the panel is built: each call is written
// to the stand-in call list (foundation/StandInCalls.h).
void markPartyListDirty();
class Creature;
void addBattleCreature(Creature* creature);
void removeBattleCreature(Creature* creature);
void clearBattleList();
void updateBattleVisibility();
// The order by hit points changed; the list sorts itself again before it is drawn next.
void markBattleListUnsorted();
