#include "foundation/PlatformHelpers.h"

#include "foundation/DebugLog.h"

#include <SDL.h>

namespace
{
void openWithSystem(const std::string& address)
{
	SDL_OpenURL(address.c_str());
}

UrlOpener g_urlOpener = openWithSystem;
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

char* getClipboardTextLatin1()
{
	char* text = SDL_GetClipboardText();
	if(!text)
		return nullptr;
	char* converted = SDL_iconv_string("ISO-8859-1", "UTF-8", text, SDL_strlen(text) + 1);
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
