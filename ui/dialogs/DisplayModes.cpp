/*
 * Lists the screen's modes from a replaceable source and keeps those with a usable colour depth.
 */
#include "ui/dialogs/DisplayModes.h"

#include "engine/Engine.h"
#include "engine/FullscreenModeChoice.h"

namespace
{
std::vector<SDL_DisplayMode> sdlDisplayModes()
{
	const std::int32_t display = SDL_GetWindowDisplayIndex(g_engine.getWindow());
	// SDL reports failure with a negative index; the list is then empty.
	if(display < 0)
		return {};
	return listDisplayModes(display);
}

DisplayModeSource g_displayModeSource = sdlDisplayModes;
}

void setDisplayModeSource(DisplayModeSource source)
{
	g_displayModeSource = source ? source : sdlDisplayModes;
}

std::vector<FullscreenMode> listFullscreenModes()
{
	std::vector<FullscreenMode> listed;
	for(const SDL_DisplayMode& mode : g_displayModeSource())
	{
		const std::int32_t bits = Engine::displayModeBits(mode.format);
		// Other depths are dropped, so a 16-bit mode never reaches the caller.
		if(bits == 24 || bits == 32)
			listed.push_back({mode.w, mode.h, bits, mode.refresh_rate});
	}
	return listed;
}
