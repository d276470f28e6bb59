#include "ui/panels/BattleList.h"

#include "foundation/StandInCalls.h"
#include "world/Creature.h"

void markPartyListDirty()
{
	recordStandInCall("markPartyListDirty");
}

void addBattleCreature(Creature* creature)
{
	recordStandInCall("addBattleCreature", creature->getId());
}

void removeBattleCreature(Creature* creature)
{
	recordStandInCall("removeBattleCreature", creature->getId());
}

void clearBattleList()
{
	recordStandInCall("clearBattleList");
}

void updateBattleVisibility()
{
	recordStandInCall("updateBattleVisibility");
}

void markBattleListUnsorted()
{
	recordStandInCall("markBattleListUnsorted");
}
