#include "ui/dialogs/HotkeysDialog.h"

#include "foundation/StandInCalls.h"

// Stand-in until the dialog is built: the call is only recorded.
void openHotkeysDialog()
{
	recordStandInCall("openHotkeysDialog");
}
