#pragma once

#include <string>

// `text` as one word of a command line that popen() or system() hands to the shell, whatever it holds:
// a checkout or temporary folder may have spaces, quotes or any other letter in its path.
std::string shellWord(const std::string& text);
