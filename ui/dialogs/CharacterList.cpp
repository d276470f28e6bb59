#include "ui/dialogs/CharacterList.h"

#include "foundation/StandInCalls.h"

// Stand-in until the dialog is built: the call is only recorded.
void openCharacterList()
{
	recordStandInCall("openCharacterList");
}
