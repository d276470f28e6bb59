#include "engine/Engine.h"
#include "net/WebLogin.h"

#include <SDL.h>
#include <cstdint>
#include <string>

// The web login's reply parser, on the reply's bytes as they came.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	static const bool ready = [] {
		SDL_Init(SDL_INIT_EVENTS);
		return true;
	}();
	(void)ready;
	parseWebLoginReply(std::string(reinterpret_cast<const char*>(data), size));
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	return 0;
}
