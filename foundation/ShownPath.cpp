#include "foundation/ShownPath.h"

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

// The length of the UTF-8 character that starts at `at` and its code, or 0 where none starts there
// (a byte that only continues a character, a character cut short, or one written longer than it is).
std::size_t decodeCharacter(const std::string& text, std::size_t at, std::uint32_t& code)
{
	const unsigned char lead = static_cast<unsigned char>(text[at]);
	const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
	if(length == 0 || at + length > text.size())
		return 0;
	code = length == 1 ? lead : lead & (0x7F >> length);
	for(std::size_t next = 1; next < length; ++next)
	{
		const unsigned char byte = static_cast<unsigned char>(text[at + next]);
		if((byte >> 6) != 0x2)
			return 0;
		code = code << 6 | (byte & 0x3F);
	}
	const std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
	return code >= shortest[length] ? length : 0;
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
		const std::size_t length = decodeCharacter(text, at, code);
		shown += length > 0 && isShown(code) ? char(code) : '?';
		at += length > 0 ? length : 1;
	}
	return shown;
}
