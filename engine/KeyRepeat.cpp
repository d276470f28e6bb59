#include "engine/KeyRepeat.h"

#include "engine/Globals.h"

#include <SDL.h>

KeyRepeat g_keyRepeat;

void KeyRepeat::setTiming(std::uint32_t delay, std::uint32_t interval)
{
	m_delay = delay;
	m_interval = interval;
}

void KeyRepeat::onKeyPressed(std::int32_t keyCode, TickStamp tickStamp)
{
	if(m_held && m_heldKey == keyCode)
		return;
	m_held = true;
	m_pressTime = tickStamp;
	m_heldKey = keyCode;
	m_waiting = true;
}

void KeyRepeat::onKeyReleased(std::int32_t keyCode)
{
	if(m_held && m_heldKey == keyCode)
		m_held = false;
}

void tickKeyRepeat()
{
	KeyRepeat& repeat = g_keyRepeat;
	if(!repeat.m_held)
		return;
	TickStamp elapsed = g_tickStamp - repeat.m_pressTime;
	if(repeat.m_waiting)
	{
		if(elapsed > repeat.m_delay)
		{
			repeat.m_pressTime += repeat.m_delay;
			repeat.m_waiting = false;
		}
		return;
	}
	if(elapsed <= repeat.m_interval)
		return;
	repeat.m_pressTime = g_tickStamp;
	// What the desktop has delivered goes into the queue ahead of the repeat: after a long frame (a
	// busy machine, a stopped process) the release of the key waits there, and read behind the
	// repeat it would let the key act once more after it went up.
	SDL_PumpEvents();
	SDL_Event event;
	SDL_zero(event);
	event.type = SDL_KEYDOWN;
	event.key.state = SYNTHETIC_KEY_STATE;
	event.key.repeat = 1;
	event.key.keysym.sym = repeat.m_heldKey;
	event.key.keysym.mod = std::uint16_t(SDL_GetModState());
	SDL_Window* focus = SDL_GetKeyboardFocus();
	event.key.windowID = focus ? SDL_GetWindowID(focus) : 0;
	SDL_PushEvent(&event);
}
