/*
 * Describes the general options as data and leaves building and handling to the shared check box
 * dialog code. Each row ties a caption and an id to an Engine getter and setter, so both functions
 * need only DIALOG.
 */
#include "ui/dialogs/GeneralOptions.h"

#include "engine/Engine.h"
#include "ui/dialogs/CheckBoxOptions.h"
#include "ui/dialogs/DialogTypes.h"

namespace
{
const OptionCheckBox BOXES[] = {
	{"Classic Control", 1003, 32, &Engine::getClassicControl, &Engine::setClassicControl},
	{"Auto Chase Off", 1004, 65, &Engine::getAutoChaseOff, &Engine::setAutoChaseOff},
	{"Show Names of Creatures", 1005, 98, &Engine::getCreatureInfo, &Engine::setCreatureInfo},
	{"Show Textual Effects", 1009, 131, &Engine::getTextualEffects, &Engine::setTextualEffects},
	{"Show FPS", 1010, 164, &Engine::getShowFps, &Engine::setShowFps},
	{"Show Ping", 1011, 197, &Engine::getShowPing, &Engine::setShowPing},
};

// The row count follows from the array's size, so a row added to BOXES is included.
const CheckBoxDialog DIALOG = {GENERAL_OPTIONS_TYPE, "General Options", 246, 274, nullptr, 210, BOXES,
	sizeof(BOXES) / sizeof(BOXES[0]), onGeneralOptions};
}

void openGeneralOptions()
{
	openCheckBoxDialog(DIALOG);
}

void onGeneralOptions(std::uint32_t eventId, std::int32_t)
{
	onCheckBoxDialog(DIALOG, eventId);
}
