#include "ui/dialogs/MainMenu.h"

void openMainMenu()
{
}
