#pragma once

#include <string>

// A path as the window shows it to the player: whole, a relative path named from the working folder
// (where its file is), in the characters the fonts have. Paths are the system's bytes, UTF-8 by
// convention, and the fonts draw Latin-1: a character that Latin-1 has is shown as itself; any other,
// a byte that is not part of a UTF-8 character, and a control character (which would break the line
// or switch the text's colour) as '?'. What is written to the log keeps the system's bytes.
std::string shownPath(const std::string& path);
// A text of the system's that names paths (an error of SDL's, say) in the fonts' characters, as above.
std::string shownText(const std::string& text);
