#pragma once

#include <cstdint>
#include <string>

// What came of a write of the player's files is told once the write is done, which may be long after
// it was asked for (PlayerFileWrites): where the player looks by then, over whatever is shown.

// A box over whatever is shown (the character list, a login's notice, another box, the game), once
// however often the same is told. Its "Ok" only closes it: a login under way goes on. Nothing opens
// once the program is ending: its window is gone or going, and the log has the words.
void showFileNotice(const std::string& title, const std::string& text);
// Whether that box, with that title and text, is shown or waiting.
bool isFileNoticeShown(const std::string& title, const std::string& text);
// In the game the status line, elsewhere showFileNotice.
void tellOfFile(const std::string& title, const std::string& text);
void onFileNotice(std::uint32_t eventId, std::int32_t value);
