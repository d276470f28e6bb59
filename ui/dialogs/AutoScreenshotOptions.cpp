/*
 * Describes a dialog as a table of check boxes, each bound to a getter and a setter of Engine, and
 * leaves opening and event handling to the shared check-box dialog code, which gets the same
 * DIALOG in both calls.
 */
#include "ui/dialogs/AutoScreenshotOptions.h"

#include "engine/Engine.h"
#include "ui/dialogs/CheckBoxOptions.h"
#include "ui/dialogs/DialogTypes.h"

namespace
{
// Both numbers of a row come from k: k = 2 yields 1003 + 2 = 1005 and 50 + 66 = 116. Each k must
// be used once, or two rows would get the same numbers.
#define QUELLMARK_TRIGGER_ROW(caption, name, k) \
	{caption, 1003 + k, 50 + 33 * k, &Engine::getScreenshotOn##name, &Engine::setScreenshotOn##name}
const OptionCheckBox BOXES[] = {
	QUELLMARK_TRIGGER_ROW("\"Print Screen\" is Pressed", Prtsc, 0),
	QUELLMARK_TRIGGER_ROW("Level Advanced", LevelAdvance, 1),
	QUELLMARK_TRIGGER_ROW("Magic Level Advanced", MagicLevelAdvance, 2),
	QUELLMARK_TRIGGER_ROW("Fist Fighting Advanced", FistAdvance, 3),
	QUELLMARK_TRIGGER_ROW("Club Fighting Advanced", ClubAdvance, 4),
	QUELLMARK_TRIGGER_ROW("Sword Fighting Advanced", SwordAdvance, 5),
	QUELLMARK_TRIGGER_ROW("Axe Fighting Advanced", AxeAdvance, 6),
	QUELLMARK_TRIGGER_ROW("Distance Fighting Advanced", DistanceAdvance, 7),
	QUELLMARK_TRIGGER_ROW("Shielding Advanced", ShieldingAdvance, 8),
	QUELLMARK_TRIGGER_ROW("Fishing Advanced", FishingAdvance, 9),
	QUELLMARK_TRIGGER_ROW("Character Death", CharacterDeath, 10),
};
#undef QUELLMARK_TRIGGER_ROW

const CheckBoxDialog DIALOG = {AUTO_SCREENSHOT_OPTIONS_TYPE, "Automatic Screenshot Options", 260, 450,
	"Save screenshot automatically when:", 224, BOXES, sizeof(BOXES) / sizeof(BOXES[0]), onAutoScreenshotOptions};
}

void openAutoScreenshotOptions()
{
	openCheckBoxDialog(DIALOG);
}

void onAutoScreenshotOptions(std::uint32_t eventId, std::int32_t)
{
	onCheckBoxDialog(DIALOG, eventId);
}
