#pragma once

// The VIP list's dialogs: add a character, edit an entry's icon, note, notify flag and groups,
// add a group and rename one. Their buttons report to the VIP list's handler, which passes them on
// to onVipDialogEvent.

#include <cstdint>
#include <string>

struct VipPlayers;

// The actions of the server's group request.
enum VipGroupAction : std::uint8_t
{
	VIP_GROUP_ADD = 1,
	VIP_GROUP_RENAME = 2,
	VIP_GROUP_REMOVE = 3
};

void openAddVipDialog();
void openAddVipGroupDialog();
// Edits the entry the VIP list's menu was opened on.
void openEditVipDialog(const VipPlayers& entry);
// Renames the group the VIP list's menu was opened on.
void openEditVipGroupDialog(const std::string& groupName);

// Handles a button of the dialogs on the current dialog of its type; false for other events.
bool onVipDialogEvent(std::uint32_t eventId);
