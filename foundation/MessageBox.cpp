#include "foundation/MessageBox.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// The text goes to standard error as well: a box cannot open without a display, and whoever
// starts the program from a terminal or a service manager reads it there.
void defaultSink(const char* caption, const char* message)
{
	std::fprintf(stderr, "%s: %s\n", caption, message);
	const char* headless = std::getenv("QUELLMARK_HEADLESS");
	if(!headless || std::strcmp(headless, "1") != 0)
		SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, message, nullptr);
}

ErrorMessageSink g_errorMessageSink = defaultSink;
}

ErrorMessageSink setErrorMessageSink(ErrorMessageSink sink)
{
	ErrorMessageSink previous = g_errorMessageSink;
	g_errorMessageSink = sink ? sink : defaultSink;
	return previous;
}

void showErrorMessageBox(bool fatal, const char* message)
{
	g_errorMessageSink(fatal ? "Quellmark Client - Fatal Error" : "Quellmark Client - Error", message);
}
