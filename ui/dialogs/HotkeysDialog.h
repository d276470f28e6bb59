#pragma once

#include <cstdint>

// The hotkeys dialog (dialog type 11): the text and auto-send flag of F1 to F12, alone, with Shift
// and with Ctrl. Nothing is stored before "Ok".
void openHotkeysDialog();
void onHotkeysDialog(std::uint32_t eventId, std::int32_t value);
