#include "ui/panels/PanelFlashes.h"

#include "foundation/StandInCalls.h"

// Until the side-bar panels are built, each call is written to the stand-in call list.
void flashBattleList()
{
	recordStandInCall("flashBattleList");
}

void flashStatusBars()
{
	recordStandInCall("flashStatusBars");
}
