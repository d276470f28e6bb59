#pragma once

#include <cstdint>

// The dialog type of every dialog window: the engine finds an open dialog by it, and a dialog's
// handler acts only while a dialog of its own type is current.
const std::int32_t LOGIN_DIALOG_TYPE = 1;
const std::int32_t PROTOCOL_OPTIONS_TYPE = 2;
const std::int32_t OPTIONS_MENU_TYPE = 3;
const std::int32_t HELP_MENU_DIALOG_TYPE = 4;
const std::int32_t INFO_DIALOG_TYPE = 5;
const std::int32_t GENERAL_OPTIONS_TYPE = 6;
const std::int32_t GRAPHICS_OPTIONS_TYPE = 7;
const std::int32_t ADVANCED_GRAPHICS_TYPE = 8;
const std::int32_t CONSOLE_OPTIONS_TYPE = 9;
const std::int32_t AUTO_SCREENSHOT_OPTIONS_TYPE = 10;
const std::int32_t HOTKEYS_DIALOG_TYPE = 11;
const std::int32_t MESSAGE_DIALOG_TYPE = 12;
const std::int32_t MOTD_DIALOG_TYPE = 13;
const std::int32_t CHARACTER_LIST_DIALOG_TYPE = 14;
const std::int32_t EXIT_WARNING_DIALOG_TYPE = 15;
const std::int32_t LEAVE_GAME_DIALOG_TYPE = 16;
const std::int32_t DEATH_DIALOG_TYPE = 17;
// Reading or writing a text, and editing a list.
const std::int32_t TEXT_DIALOG_TYPE = 18;
const std::int32_t CHANNEL_DIALOG_TYPE = 19;
const std::int32_t OUTFIT_DIALOG_TYPE = 20;
const std::int32_t TUTORIAL_HINT_DIALOG_TYPE = 21;
const std::int32_t QUEST_LOG_DIALOG_TYPE = 22;
const std::int32_t QUEST_LINE_DIALOG_TYPE = 23;
const std::int32_t MOVE_ITEMS_DIALOG_TYPE = 24;
// The chat's invitation to and exclusion from the own private channel.
const std::int32_t INVITE_DIALOG_TYPE = 25;
const std::int32_t EXCLUDE_DIALOG_TYPE = 26;
const std::int32_t EDIT_MARK_DIALOG_TYPE = 27;
const std::int32_t VIP_ADD_DIALOG_TYPE = 28;
const std::int32_t VIP_EDIT_DIALOG_TYPE = 29;
const std::int32_t VIP_ADD_GROUP_DIALOG_TYPE = 30;
const std::int32_t VIP_EDIT_GROUP_DIALOG_TYPE = 31;
const std::int32_t MODAL_DIALOG_TYPE = 32;
const std::int32_t IGNORE_LIST_DIALOG_TYPE = 33;
const std::int32_t SERVER_BROWSER_TYPE = 34;
const std::int32_t VALIDATION_DIALOG_TYPE = 35;
// What came of a write of the player's files, told after the write.
const std::int32_t FILE_NOTICE_DIALOG_TYPE = 36;
