#include "foundation/PlatformHelpers.h"

#include "foundation/DebugLog.h"

#include <SDL.h>
#include <algorithm>

namespace
{
void openWithSystem(const std::string& address)
{
	SDL_OpenURL(address.c_str());
}

UrlOpener g_urlOpener = openWithSystem;

// A Latin-1 character is one byte, so the output fills up after `maximum` characters, and the
// converter stops there. A byte it cannot convert is skipped, as SDL_iconv_string does.
std::optional<std::string> latin1FromUtf8(const char* utf8, std::size_t maximum)
{
	SDL_iconv_t converter = SDL_iconv_open("ISO-8859-1", "UTF-8");
	if(converter == reinterpret_cast<SDL_iconv_t>(-1))
		return std::nullopt;
	std::size_t inputLeft = SDL_strlen(utf8);
	std::string latin1(std::min(maximum, inputLeft), '\0');
	char* output = latin1.data();
	std::size_t outputLeft = latin1.size();
	while(inputLeft > 0 && outputLeft > 0)
	{
		const std::size_t result = SDL_iconv(converter, &utf8, &inputLeft, &output, &outputLeft);
		if(result != SDL_ICONV_EILSEQ)
			break;
		++utf8;
		--inputLeft;
	}
	SDL_iconv_close(converter);
	latin1.resize(latin1.size() - outputLeft);
	return latin1;
}
}

UrlOpener setUrlOpener(UrlOpener opener)
{
	UrlOpener previous = g_urlOpener;
	g_urlOpener = opener ? opener : openWithSystem;
	return previous;
}

bool isWebAddress(const std::string& address)
{
	size_t hostStart;
	if(address.compare(0, 7, "http://") == 0)
		hostStart = 7;
	else if(address.compare(0, 8, "https://") == 0)
		hostStart = 8;
	else
		return false;
	if(address.size() == hostStart || address[hostStart] == '/')
		return false;
	for(char character : address)
	{
		// Spaces and controls, DEL, and Latin-1's second control block and no-break space.
		unsigned char byte = static_cast<unsigned char>(character);
		if(byte <= 0x20 || (byte >= 0x7F && byte <= 0xA0))
			return false;
	}
	return true;
}

void openUrl(const std::string& address)
{
	if(!isWebAddress(address))
	{
		DebugLog::addLogLine(DEBUG_LOG_WARNING, "[openUrl] Refused to open an address that is not a web address");
		return;
	}
	g_urlOpener(address);
}

std::optional<std::string> getClipboardTextLatin1(std::size_t maximum)
{
	char* text = SDL_GetClipboardText();
	if(!text)
		return std::nullopt;
	std::optional<std::string> converted = latin1FromUtf8(text, maximum);
	SDL_free(text);
	return converted;
}

void setClipboardTextLatin1(const char* text)
{
	char* converted = SDL_iconv_string("UTF-8", "ISO-8859-1", text, SDL_strlen(text) + 1);
	if(!converted)
		return;
	SDL_SetClipboardText(converted);
	SDL_free(converted);
}
