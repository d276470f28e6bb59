#include "foundation/ShownPath.h"

#include "foundation/Utf8.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
// The path with the working folder in front where it is relative; as it is where that is not known.
std::string wholePath(const std::string& path)
{
	if(!path.empty() && path[0] == '/')
		return path;
	char* workingFolder = getcwd(nullptr, 0);
	if(!workingFolder)
		return path;
	std::string whole = std::string(workingFolder) + (workingFolder[1] != '\0' ? "/" : "") + path;
	std::free(workingFolder);
	return whole;
}

// Latin-1's characters that draw something: not the controls of ASCII and of Latin-1's upper half.
bool isShown(unsigned char character)
{
	return character >= 0x20 && !(character >= 0x7F && character < 0xA0);
}
}

std::string shownPath(const std::string& path)
{
	return shownText(wholePath(path));
}

std::string shownText(const std::string& text)
{
	std::string shown = latin1FromUtf8(text, OutsideLatin1::QUESTION_MARK);
	for(char& character : shown)
		if(!isShown(static_cast<unsigned char>(character)))
			character = '?';
	return shown;
}
