#include "ui/dialogs/ExitWarning.h"

void openExitWarning()
{
}
