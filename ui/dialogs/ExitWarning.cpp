#include "ui/dialogs/ExitWarning.h"

#include "foundation/StandInCalls.h"

// Stand-in until the dialog is built: the call is only recorded.
void openExitWarning()
{
	recordStandInCall("openExitWarning");
}
