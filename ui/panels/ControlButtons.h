#pragma once

// The control buttons (buildControlButtons in SidebarWindows.h): a small fixed window in the first
// side panel whose buttons open and close the other side-bar windows, ask for the quest log and
// open the options and help menus and the spell list; which buttons there are, and where, follows
// the client version.

#include <cstdint>

void onControlButton(std::uint32_t eventId, std::int32_t value);
