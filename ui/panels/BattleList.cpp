#include "ui/panels/BattleList.h"

#include "foundation/StandInCalls.h"

void markPartyListDirty()
{
	recordStandInCall("markPartyListDirty");
}

void markBattleListUnsorted()
{
	recordStandInCall("markBattleListUnsorted");
}
