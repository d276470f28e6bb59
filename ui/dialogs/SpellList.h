#pragma once

#include <cstdint>

// The spell list window (panel window 12): a title row over an empty scrolling list. Opening it
// replaces an open one; false when no side panel takes it.
bool openSpellList();
void onSpellList(std::uint32_t eventId, std::int32_t value);
