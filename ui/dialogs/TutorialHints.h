#pragma once

#include <cstddef>
#include <cstdint>

// The starting area sends its hints one at a time; a few may wait behind one another.
constexpr std::size_t MAX_OPEN_TUTORIAL_HINTS = 8;

// The server's tutorial hint numbers: most open a "Tutorial Hint" dialog (type 21) with a few
// lines and pictures, some make a side-bar window blink or ask for the outfit dialog, and unknown
// numbers say so. Closing a hint repeats its text as a game text message.
//
// A server may send hints faster than anyone reads them: past MAX_OPEN_TUTORIAL_HINTS open hint
// dialogs, shown or waiting, a further hint that would open one is dropped with a warning in the
// diagnostics log.
void showTutorialHint(std::uint8_t hint);
void onTutorialHintDialog(std::uint32_t eventId, std::int32_t value);
