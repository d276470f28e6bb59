#include "ui/dialogs/OptionsMenu.h"

#include "foundation/StandInCalls.h"

// Stand-in until the dialog is built: the call is only recorded.
void openOptionsMenu()
{
	recordStandInCall("openOptionsMenu");
}
