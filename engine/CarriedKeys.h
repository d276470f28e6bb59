#pragma once

#include "foundation/TickStamp.h"

#include <SDL.h>
#include <optional>
#include <vector>

// Keys held while the window is made anew. When the old window goes, SDL lets go of every key it
// thought down, naming that window, and forgets them: a key let go afterwards sends no release, and
// a key still held comes back from the desktop's own repeat as a fresh press (repeat 0), followed by
// SDL's repeats at the desktop's repeat interval. Nothing in that first press tells the two apart,
// so it waits: a repeat right behind it shows the key was held throughout (the press is no new one:
// a full-screen switch held down switches once); its release, another key's press, or a wait longer
// than any desktop's repeat interval yet shorter than its repeat delay shows a real press.
//
// The wait is measured between the events' own stamps, not by when a frame reads them: after a long
// frame a real press and its first repeat, a repeat delay apart, are read together. SDL stamps an
// event when it takes it from the desktop, so events taken together carry one stamp and count as
// close together.
class CarriedKeys
{
public:
	// SDL let go of the key in the name of a window that is not the engine's.
	void onLetGo(SDL_Keycode key);
	// Keeps a fresh press of a let-go key back, and says so; any other press passes.
	bool holdBack(const SDL_KeyboardEvent& press);
	// SDL's repeat of the kept press's key: the key was held throughout, and the press is dropped.
	bool continues(SDL_Keycode key);
	// The kept press, given up as a real one: before the release of its key, or before any other
	// fresh press when the key is SDLK_UNKNOWN; otherwise nothing.
	std::optional<SDL_KeyboardEvent> giveUpFor(SDL_Keycode key);
	// The kept press, given up as a real one when the moment, an event's stamp or the frame's, is
	// later than a repeat would follow it.
	std::optional<SDL_KeyboardEvent> giveUpAfterWait(TickStamp now);

private:
	std::vector<SDL_Keycode> m_letGo;
	std::optional<SDL_KeyboardEvent> m_heldBack;
};

extern CarriedKeys g_carriedKeys;
