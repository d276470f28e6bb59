#include "ui/dialogs/MoveItemsDialog.h"

#include "foundation/StandInCalls.h"

// Stand-in until the dialog is built: the call is only recorded.
void openMoveItemsDialog()
{
	recordStandInCall("openMoveItemsDialog");
}
