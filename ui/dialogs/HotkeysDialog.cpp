/*
 * Shows the text and the auto-send box of 36 hotkeys in three columns and stores them on OK. Both
 * functions walk BANKS in the same way, so the ids given to the widgets on opening are the ones
 * looked up on confirming. Edits live only in the widgets until then, which is why Cancel has
 * nothing to undo.
 */
#include "ui/dialogs/HotkeysDialog.h"

#include "engine/Engine.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"

namespace
{
const std::int32_t KEYS_PER_BANK = 12;

enum HotkeysEvent : std::uint32_t
{
	EVENT_CANCEL = 1000,
	EVENT_OK = 1001
};

// One column of the dialog: the keys of one modifier, stored from key action m_firstIndex on.
struct HotkeyBank
{
	const char* m_prefix;
	std::int32_t m_labelX;
	std::int32_t m_textX;
	std::int32_t m_checkX;
	// Bases to which the key number 1 to 12 is added, giving 3001 to 3012 for the first column's
	// texts. The ranges must not overlap, or a lookup could find another key's widget.
	std::int32_t m_textIds;
	std::int32_t m_checkIds;
	std::uint8_t m_firstIndex;
};

const HotkeyBank BANKS[] = {
	{"F", 13, 37, 153, 3000, 6000, 0},
	{"Shift+F", 186, 247, 363, 4000, 7000, KEYS_PER_BANK},
	{"Ctrl+F", 396, 450, 566, 5000, 8000, 2 * KEYS_PER_BANK},
};
}

void openHotkeysDialog()
{
	closeDialogOfType(HOTKEYS_DIALOG_TYPE);
	auto* window = new GUI_Window(Rect(0, 0, 603, 399), "Hotkeys", HOTKEYS_DIALOG_TYPE, DialogOwner::Program);
	addOkCancelFooter(*window, EVENT_CANCEL, EVENT_OK, onHotkeysDialog);
	for(const HotkeyBank& bank : BANKS)
	{
		for(std::int32_t n = 1; n <= KEYS_PER_BANK; ++n)
		{
			const std::int32_t y = 31 + 27 * (n - 1);
			// The key number starts at 1 and the index at 0: Shift+F3 is 12 + 3 - 1 = 14, in the
			// row at 31 + 27 * 2 = 85.
			const auto index = std::uint8_t(bank.m_firstIndex + n - 1);
			window->addChild(dialogLabel(bank.m_labelX, y + 7, bank.m_prefix + std::to_string(n) + ":"));
			window->addChild(dialogTextBox(Rect(bank.m_textX, y, 117, 22), g_engine.getHotkeyText(index),
				bank.m_textIds + n, 100));
			// The box has no handler, as its state is read only on OK.
			window->addChild(dialogCheckBox(Rect(bank.m_checkX, y, 24, 22), "", g_engine.getHotkeyAutoSend(index),
				bank.m_checkIds + n, nullptr));
		}
	}
	window->addChild(dialogLabel(115, 373, "Select the checkbox to enable AutoSend!"));
	g_engine.showDialog(window, true);
}

void onHotkeysDialog(std::uint32_t eventId, std::int32_t)
{
	GUI_Window* current = currentDialogOfType(HOTKEYS_DIALOG_TYPE);
	if(!current)
		return;
	// Closing only queues the window for deletion, so its children are still there to read.
	if(eventId == EVENT_CANCEL || eventId == EVENT_OK)
		g_engine.closeDialog(current);
	if(eventId != EVENT_OK)
		return;
	for(const HotkeyBank& bank : BANKS)
	{
		for(std::int32_t n = 1; n <= KEYS_PER_BANK; ++n)
		{
			// Must match the index used on opening, or a text would be stored under another key.
			const auto index = std::uint8_t(bank.m_firstIndex + n - 1);
			if(auto* text = current->findChildAs<GUI_TextBox>(bank.m_textIds + n))
				g_engine.setHotkeyText(index, text->getText());
			if(auto* check = current->findChildAs<GUI_CheckBox>(bank.m_checkIds + n))
				g_engine.setHotkeyAutoSend(index, check->isChecked());
		}
	}
}
