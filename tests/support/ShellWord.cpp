#include "support/ShellWord.h"

std::string shellWord(const std::string& text)
{
	// Inside single quotes the shell takes every byte as it is but the quote itself, which ends the
	// quoting, is written escaped and the quoting starts again.
	std::string word = "'";
	for(char c : text)
		word += c == '\'' ? std::string("'\\''") : std::string(1, c);
	return word + "'";
}
