#include "ui/dialogs/HelpMenu.h"

#include "foundation/StandInCalls.h"

// Stand-in until the dialog is built: the call is only recorded.
void openHelpMenu()
{
	recordStandInCall("openHelpMenu");
}
