#include "ui/panels/PanelFlashes.h"

#include "foundation/StandInCalls.h"

// Until the battle list is built, its flash is written to the stand-in call list.
void flashBattleList()
{
	recordStandInCall("flashBattleList");
}
