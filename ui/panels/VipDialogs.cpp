/*
 * Builds the four VIP dialogs and carries out their buttons. Three of them share openNameDialog,
 * while the edit dialog has its own layout with icons, a notify box and group boxes. Each button's
 * event comes to onVipDialogEvent, which finds the dialog by its type, closes it and, for Ok,
 * reads the fields and sends or stores the result. The player or group concerned is not kept in
 * the dialog but taken from getVipMenuContext at that time.
 */
#include "ui/panels/VipDialogs.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_MultiTextBox.h"
#include "gui/GUI_Separator.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/panels/GUI_VipIcon.h"
#include "ui/panels/VipList.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
// Shared by the name box and the description box, so textOf and onVipDialogEvent can treat the
// dialogs alike.
const std::int32_t TEXT_FIELD = 3000;
const std::int32_t NOTIFY_BOX = 1402;
// A group's check box in the edit dialog has this id plus the group id.
const std::int32_t FIRST_GROUP_BOX = 10000;
const std::uint32_t ICON_TYPES = 11;

// Each dialog's Cancel event; its Ok is the next id.
const std::uint32_t ADD_CANCEL = 1200;
const std::uint32_t EDIT_CANCEL = 1400;
const std::uint32_t ADD_GROUP_CANCEL = 1600;
const std::uint32_t EDIT_GROUP_CANCEL = 1800;

const std::int32_t EDIT_WIDTH = 285;
const std::int32_t EDIT_HEIGHT = 261;

// The one-line dialogs: a prompt and a name box, Enter for Ok and Escape for Cancel.
void openNameDialog(std::int32_t dialogType, const std::string& title, const char* prompt, const std::string& text,
	std::uint32_t cancelEvent)
{
	// Closes an earlier dialog of this type, so that onVipDialogEvent, which searches by type,
	// finds the new one.
	closeDialogOfType(dialogType);
	auto* window = new GUI_Window(Rect(0, 0, 360, 121), title, dialogType, DialogOwner::Game);
	window->addChild(dialogLabel(18, 32, prompt));
	GUI_TextBox* name = dialogTextBox(Rect(16, 46, 328, 16), text, TEXT_FIELD, 32);
	window->addChild(name);
	// Ok must be the event after Cancel, as onVipDialogEvent recognises both from the Cancel id
	// alone.
	addOkCancelFooter(*window, cancelEvent, cancelEvent + 1, onVipEvent);
	window->setFocus(name);
	g_engine.showDialog(window, false);
}

std::string textOf(GUI_Window& dialog)
{
	// The same id belongs to a different kind of box depending on the dialog, so both types are
	// tried. Without either the text is empty.
	if(auto* line = dialog.findChildAs<GUI_TextBox>(TEXT_FIELD))
		return line->getText();
	if(auto* box = dialog.findChildAs<GUI_MultiTextBox>(TEXT_FIELD))
		return box->getText();
	return std::string();
}

bool isChecked(GUI_Window& dialog, std::int32_t elementId)
{
	// A missing box counts as not checked, which lets saveEdit try group ids that have no box.
	auto* box = dialog.findChildAs<GUI_CheckBox>(elementId);
	return box && box->isChecked();
}

void saveEdit(GUI_Window& dialog)
{
	const std::string description = textOf(dialog);
	const bool notify = isChecked(dialog, NOTIFY_BOX);
	// In the order of the ids, whatever order the group list has.
	std::vector<std::uint8_t> groups;
	// Tries each possible id of a group. The counter is wider than the id because an 8-bit one
	// would wrap from 255 to 0 and never end the loop.
	if(hasFeature(FeatureVipGroups))
		for(std::int32_t id = 0; id <= 255; ++id)
			if(isChecked(dialog, FIRST_GROUP_BOX + id))
				groups.push_back(std::uint8_t(id));
	// The menu context must still name the entry that the dialog was opened for, since the dialog
	// itself holds no player id.
	const std::uint32_t playerId = getVipMenuContext().playerId;
	const std::uint32_t icon = getVipSelectedIcon();
	// With the feature the edit goes to the server, groups included; otherwise it is kept through
	// the engine, without the groups.
	if(hasFeature(FeatureVipDetails))
		g_game.sendEditVip(playerId, description, icon, notify, groups);
	else
		g_engine.setVipData(playerId, description, icon, notify);
	// The list shown is changed in both cases, at once and without waiting for an answer.
	applyVipEdit(playerId, description, icon, notify, groups);
}
}

void openAddVipDialog()
{
	openNameDialog(VIP_ADD_DIALOG_TYPE, "Add to VIP list", "Please enter a character name:", "", ADD_CANCEL);
}

void openAddVipGroupDialog()
{
	char title[64];
	// The title is cut to the buffer if it should ever be longer than 63 characters.
	std::snprintf(title, sizeof(title), "Add VIP Group(User-Created groups left: %u)", unsigned(getVipGroupsLeft()));
	openNameDialog(VIP_ADD_GROUP_DIALOG_TYPE, title, "Please enter a group name:", "", ADD_GROUP_CANCEL);
}

void openEditVipGroupDialog(const std::string& groupName)
{
	openNameDialog(VIP_EDIT_GROUP_DIALOG_TYPE, "Edit VIP group", "Please enter a group name:", groupName,
		EDIT_GROUP_CANCEL);
}

void openEditVipDialog(const VipPlayers& entry)
{
	closeDialogOfType(VIP_EDIT_DIALOG_TYPE);
	const std::vector<VipGroups>& groupList = getVipGroups();
	const bool withGroups = hasFeature(FeatureVipGroups) && !groupList.empty();
	// Each group adds a line of 24, and the heading with its separator adds 32: three groups give
	// 261 + 72 + 32 = 365.
	const std::int32_t height = withGroups ? EDIT_HEIGHT + 24 * std::int32_t(groupList.size()) + 32 : EDIT_HEIGHT;
	// Starts the shared selection from the entry's icon. saveEdit reads the selection back, so
	// without this an edit that leaves the icon alone would save the one chosen earlier.
	setVipSelectedIcon(entry.icon);
	auto* window = new GUI_Window(Rect(0, 0, EDIT_WIDTH, height), "Edit VIP", VIP_EDIT_DIALOG_TYPE, DialogOwner::Game);
	window->addChild(dialogLabel(18, 32, entry.name));
	window->addChild(dialogLabel(18, 62, "Select a type:"));
	window->addChild(dialogLabel(18, 106, "Enter a short description:"));
	auto* description = new GUI_MultiTextBox(Rect(16, 122, 253, 50), true, entry.description, TEXT_FIELD, 223, 223, 223);
	description->setMaxLength(132);
	description->setInteractive();
	window->addChild(description);
	window->addChild(dialogCheckBox(Rect(16, 182, 253, 22), "Notify on login", entry.notify, NOTIFY_BOX, nullptr));
	for(std::uint32_t type = 0; type < ICON_TYPES; ++type)
	{
		// The icons stand 21 apart from x 16: type 0 at 16, type 1 at 37 and the last, type 10, at
		// 226.
		auto* icon = new GUI_VipIcon(Rect(16 + 21 * std::int32_t(type), 78, 16, 16), type, 0);
		icon->setInteractive();
		window->addChild(icon);
	}
	// Ok is not the Enter button here: Enter stays with the description box.
	addDialogFooter(*window, {{0, "Cancel", DISMISS_ELEMENT_ID, EDIT_CANCEL}, {1, "Ok", 0, EDIT_CANCEL + 1}},
		onVipEvent);
	window->addChild(new GUI_Separator(Rect(16, 48, 253, 2), 0));
	if(withGroups)
	{
		window->addChild(new GUI_Separator(Rect(16, 213, 253, 2), 0));
		window->addChild(dialogLabel(18, 227, "Member of the following groups:"));
		std::int32_t y = 241;
		for(const VipGroups& group : groupList)
		{
			// Ticks the groups the entry is in. The box's id holds the group id, from which
			// saveEdit gathers the ticked ones again.
			const bool member = std::find(entry.groups.begin(), entry.groups.end(), group.id) != entry.groups.end();
			window->addChild(
				dialogCheckBox(Rect(16, y, 253, 22), group.name, member, FIRST_GROUP_BOX + group.id, nullptr));
			// Must match the 24 for each group in the window's height above.
			y += 24;
		}
	}
	window->setFocus(description);
	g_engine.showDialog(window, false);
}

// The result says whether the event id belongs to one of these dialogs, not whether anything was
// done: a known id returns true even if its dialog is no longer there.
bool onVipDialogEvent(std::uint32_t eventId)
{
	struct Dialog
	{
		std::uint32_t cancelEvent;
		std::int32_t type;
	};
	// Only the Cancel ids are listed; Ok is one more, so 1400 cancels the edit dialog and 1401
	// confirms it.
	const Dialog dialogs[] = {{ADD_CANCEL, VIP_ADD_DIALOG_TYPE}, {EDIT_CANCEL, VIP_EDIT_DIALOG_TYPE},
		{ADD_GROUP_CANCEL, VIP_ADD_GROUP_DIALOG_TYPE}, {EDIT_GROUP_CANCEL, VIP_EDIT_GROUP_DIALOG_TYPE}};
	for(const Dialog& dialogOfEvent : dialogs)
	{
		if(eventId != dialogOfEvent.cancelEvent && eventId != dialogOfEvent.cancelEvent + 1)
			continue;
		GUI_Window* dialog = currentDialogOfType(dialogOfEvent.type);
		if(!dialog)
			return true;
		// A closed dialog is deleted by the engine later, so its children can still be read.
		g_engine.closeDialog(dialog);
		// Cancel ends here, after closing but before any field is read.
		if(eventId == dialogOfEvent.cancelEvent)
			return true;
		// Tells only whether the text field exists. An empty name is still sent as it is.
		const bool hasText = dialog->findChild(TEXT_FIELD) != nullptr;
		// The edit dialog is saved without asking for the field. Of the name dialogs, adding a
		// group sends the group id 0, and the last branch renames the group held in the menu
		// context.
		if(dialogOfEvent.type == VIP_EDIT_DIALOG_TYPE)
			saveEdit(*dialog);
		else if(hasText && dialogOfEvent.type == VIP_ADD_DIALOG_TYPE)
			g_game.sendAddVip(textOf(*dialog));
		else if(hasText && dialogOfEvent.type == VIP_ADD_GROUP_DIALOG_TYPE)
			g_game.sendEditVipGroup(VIP_GROUP_ADD, 0, textOf(*dialog));
		else if(hasText)
			g_game.sendEditVipGroup(VIP_GROUP_RENAME, getVipMenuContext().groupId, textOf(*dialog));
		return true;
	}
	return false;
}
