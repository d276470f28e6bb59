#pragma once

#include <cstdint>

// The help menu (dialog type 4): the pointer's help mode, earlier tutorial hints, the tutors' help
// channel, rule violations and the operator's manual and questions page.
void openHelpMenu();
void onHelpMenu(std::uint32_t eventId, std::int32_t value);
