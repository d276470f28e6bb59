#include "foundation/ShownPath.h"

#include "foundation/Utf8.h"

#include <cstdint>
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
bool isShown(std::uint32_t code)
{
	return code <= 0xFF && code >= 0x20 && !(code >= 0x7F && code < 0xA0);
}
}

std::string shownPath(const std::string& path)
{
	return shownText(wholePath(path));
}

std::string shownText(const std::string& text)
{
	std::string shown;
	for(std::size_t at = 0; at < text.size();)
	{
		std::uint32_t code = 0;
		const std::size_t length = decodeUtf8(std::string_view(text).substr(at), code);
		shown += length > 0 && isShown(code) ? char(code) : '?';
		at += length > 0 ? length : 1;
	}
	return shown;
}
