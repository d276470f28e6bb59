#include "engine/SdlHints.h"

#include <SDL.h>
#include <algorithm>
#include <iterator>
#include <string>

namespace
{
// Without a display SDL falls back to its windowless drivers, and the program would run on with
// nothing to see. They serve only when asked for by name, as unattended runs do.
void leaveOutWindowlessVideoDrivers()
{
	const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
	if(chosen && *chosen)
		return;
	const std::string windowless[] = {"offscreen", "dummy", "evdev"};
	std::string drivers;
	for(int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
	{
		const std::string name = SDL_GetVideoDriver(i);
		if(std::find(std::begin(windowless), std::end(windowless), name) != std::end(windowless))
			continue;
		drivers += (drivers.empty() ? "" : ",") + name;
	}
	SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}
}

void setSdlHints()
{
	leaveOutWindowlessVideoDrivers();
	// Otherwise SDL may present a window surface (the software back end's, the Direct3D layer's)
	// through an OpenGL texture, which on a machine without a GPU costs more than drawing the frame.
	// SDL decides that once, for the first window surface it makes.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	// The event dispatch holds the pointer itself while a button is down, at less cost than SDL's own
	// hold (engine/EventDispatch.cpp).
	SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
	// SIGINT and SIGTERM end the program without the exit warning's question, as SIGHUP does
	// (engine/ProgramEnd.cpp); SDL would make them a quit request, which asks in the game.
	SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}
