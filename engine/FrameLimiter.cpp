/*
 * Each frame's slot is counted from a shared start time, and waitFrame sleeps for what is left of
 * it.
 */
#include "engine/FrameLimiter.h"

#include <SDL.h>

FrameLimiter g_frameLimiter;

namespace
{
const std::uint32_t MINIMUM_FPS = 30;
const std::uint32_t MAXIMUM_FPS = 200;
}

FrameLimiter::FrameLimiter() : m_clock{SDL_GetTicks64, SDL_Delay}
{
}

void FrameLimiter::init()
{
	m_targetFps = 60;
	m_frameTime = 1000.0f / 60.0f;
	m_frameCount = 0;
	m_startTime = m_clock.now();
}

void FrameLimiter::setTargetFps(std::uint32_t fps)
{
	m_frameCount = 0;
	m_targetFps = fps < MINIMUM_FPS ? MINIMUM_FPS : (fps > MAXIMUM_FPS ? MAXIMUM_FPS : fps);
	m_frameTime = 1000.0f / float(m_targetFps);
}

void FrameLimiter::waitFrame()
{
	++m_frameCount;
	TickStamp now = m_clock.now();
	// The product is cut to whole milliseconds, not the frame time: at 60 frames per second the
	// first slots lie 16 and 33 after the start.
	TickStamp target = m_startTime + std::uint32_t(float(m_frameCount) * m_frameTime);
	if(now > target)
	{
		m_frameCount = 0;
		m_startTime = m_clock.now();
		return;
	}
	m_clock.sleep(std::uint32_t(target - now));
}
