/*
 * Describes the console options as a table and leaves building, storing and closing to the shared
 * check box dialog.
 */
#include "ui/dialogs/ConsoleOptions.h"

#include "engine/Engine.h"
#include "ui/dialogs/CheckBoxOptions.h"
#include "ui/dialogs/DialogTypes.h"

namespace
{
const OptionCheckBox BOXES[] = {
	{"Show Info Messages in Console", 1003, 32, &Engine::getInfoMessages, &Engine::setInfoMessages},
	{"Show Event Messages in Console", 1004, 67, &Engine::getEventMessages, &Engine::setEventMessages},
	{"Show Status Messages in Console", 1005, 102, &Engine::getStatusMessages, &Engine::setStatusMessages},
	{"Show Timestamps in Console", 1007, 137, &Engine::getTimeStamps, &Engine::setTimeStamps},
	{"Show Private Messages in Game Window", 1009, 172, &Engine::getPrivateMessages, &Engine::setPrivateMessages},
};

// The row count follows the array by itself, but the height does not: the last box ends at 172 +
// 22 = 194 of 254 pixels, with the footer below it.
const CheckBoxDialog DIALOG = {CONSOLE_OPTIONS_TYPE, "Console Options", 316, 254, nullptr, 280, BOXES,
	sizeof(BOXES) / sizeof(BOXES[0]), onConsoleOptions};
}

void openConsoleOptions()
{
	openCheckBoxDialog(DIALOG);
}

void onConsoleOptions(std::uint32_t eventId, std::int32_t)
{
	onCheckBoxDialog(DIALOG, eventId);
}
