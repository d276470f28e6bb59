/*
 * Records each refresh request by name and changes nothing on screen.
 */
#include "ui/dialogs/NpcTradeRefresh.h"

#include "foundation/StandInCalls.h"

void refreshNpcTradeLabels()
{
	recordStandInCall("refreshNpcTradeLabels");
}
