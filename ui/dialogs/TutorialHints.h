#pragma once

#include <cstdint>

// The server's tutorial hint numbers: most open a "Tutorial Hint" dialog (type 21) with a few
// lines and pictures, some make a side-bar window blink or ask for the outfit dialog, and unknown
// numbers say so. Closing a hint repeats its text as a game text message.
void showTutorialHint(std::uint8_t hint);
void onTutorialHintDialog(std::uint32_t eventId, std::int32_t value);
