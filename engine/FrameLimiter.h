#pragma once

#include "foundation/TickStamp.h"

#include <cstdint>

// Paces the frames at a target rate: the chosen one when neither vertical sync nor the unlimited
// frame rate is chosen, the display's where vertical sync cannot wait (DisplayPacing). It sleeps in
// whole milliseconds until the next frame slot, counted from a start time; a frame that comes too
// late restarts the count from then instead of being caught up.
class FrameLimiter
{
public:
	// The clock it reads and the sleep it takes; SDL's unless a test gives its own.
	struct Clock
	{
		TickStamp (*now)();
		void (*sleep)(std::uint32_t milliseconds);
	};

	FrameLimiter();
	explicit FrameLimiter(Clock clock) : m_clock(clock) {}

	// 60 frames per second, counting from now.
	void init();
	// The rate within 30 to 200; the count restarts, the start time stays.
	void setTargetFps(std::uint32_t fps);
	void waitFrame();

	std::uint32_t getTargetFps() const { return m_targetFps; }
	float getFrameTime() const { return m_frameTime; }

private:
	Clock m_clock;
	float m_frameTime = 1000.0f / 60.0f;
	std::uint32_t m_frameCount = 0;
	TickStamp m_startTime = 0;
	std::uint32_t m_targetFps = 60;
};

extern FrameLimiter g_frameLimiter;
