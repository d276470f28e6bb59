#pragma once

#include <cstdint>

// The events of the thing context menu's entries.
enum ThingMenuEvent : std::uint32_t
{
	THING_MENU_LOOK = 0xFFF0,
	THING_MENU_OPEN = 0xFFF1,
	// Use, and Open in new window.
	THING_MENU_USE = 0xFFF2,
	THING_MENU_USE_WITH = 0xFFF3,
	THING_MENU_ROTATE = 0xFFF4,
	THING_MENU_TRADE_WITH = 0xFFF5,
	// Wrap and Unwrap.
	THING_MENU_WRAP = 0xFFF6,
	THING_MENU_MOVE_UP = 0xFFF7,
	THING_MENU_BROWSE_FIELD = 0xFFF8,
	THING_MENU_SET_OUTFIT = 0xFFFA,
	THING_MENU_MOUNT = 0xFFFB,
	THING_MENU_DISMOUNT = 0xFFFC,
	// Attack and Stop Attack.
	THING_MENU_ATTACK = 0xFFFD,
	// Follow and Stop Follow.
	THING_MENU_FOLLOW = 0xFFFE,
	THING_MENU_COPY_NAME = 0xFFFF,
	THING_MENU_INVITE_TO_PARTY = 0x10000,
	THING_MENU_JOIN_PARTY = 0x10001,
	THING_MENU_REVOKE_INVITATION = 0x10002,
	THING_MENU_PASS_LEADERSHIP = 0x10003,
	THING_MENU_LEAVE_PARTY = 0x10004,
	THING_MENU_TOGGLE_EXP_SHARE = 0x10005,
	THING_MENU_DISABLE_SHARED_EXPERIENCE = 0x10006,
	THING_MENU_JOIN_AGGRESSION = 0x10007,
	THING_MENU_MESSAGE = 0x10008,
	THING_MENU_INVITE_TO_PRIVATE_CHAT = 0x10009,
	THING_MENU_EXCLUDE_FROM_PRIVATE_CHAT = 0x1000A,
	THING_MENU_ADD_TO_VIP = 0x1000B,
	// Ignore and Unignore.
	THING_MENU_IGNORE = 0x1000C
};

// Carries out the chosen entry of a thing context menu for the engine's thing location 0; it runs
// from the event queue after the menu is gone. The value is not read.
void onThingContextMenu(std::uint32_t eventId, std::int32_t value);
