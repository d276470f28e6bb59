/*
 * Passes web addresses and clipboard text between the program and the desktop through SDL: an
 * address reaches the replaceable opener only once the address check accepts it, and clipboard
 * text is converted on its way in and out.
 */
#include "foundation/PlatformHelpers.h"

#include "foundation/DebugLog.h"
#include "foundation/Utf8.h"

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
	// Never left null, so openUrl calls it unchecked.
	g_urlOpener = opener ? opener : openWithSystem;
	return previous;
}

bool isWebAddress(const std::string& address)
{
	size_t hostStart;
	// The match is case-sensitive, and an address shorter than the prefix simply compares unequal.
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
		// Tested byte by byte, so UTF-8 characters containing such a byte are refused too: "à" is
		// C3 A0, while "é", C3 A9, passes.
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

std::optional<std::string> getClipboardText(std::size_t maximum, TextForm form)
{
	char* text = SDL_GetClipboardText();
	if(!text)
		return std::nullopt;
	std::string converted = typedInForm(text, form, maximum);
	// SDL allocated the text, so SDL must free it, and only after the conversion has read it.
	SDL_free(text);
	return converted;
}

void setClipboardTextLatin1(const char* text)
{
	SDL_SetClipboardText(utf8FromLatin1(text).c_str());
}
