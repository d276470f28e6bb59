#pragma once

#include <cstdint>

// The hub of the settings dialogs (dialog type 3): one button per settings dialog with a short
// description beside it. Only one menu exists at a time; the dialogs it opens are shown on top of
// it, so it becomes current again when they close.
void openOptionsMenu();
void onOptionsMenu(std::uint32_t eventId, std::int32_t value);
