#pragma once

#include "engine/FrameLimiter.h"

#include <cstdint>

// Vertical sync asks the back end to show frames no faster than the display. Where presenting
// cannot wait for the display (the software back end, or an OpenGL swap that returns at once, as
// under a virtual display), the frames are paced at the display's refresh rate instead, so that an
// idle client does not draw hundreds of frames nobody sees.
class DisplayPacing
{
public:
	// A new surface. Pacing starts when vertical sync is asked for and the back end cannot wait; a
	// refresh rate of 0 (unknown) counts as 60. The frame limiter's range of 30 to 200 bounds it.
	void start(bool verticalSync, bool backEndWaits, std::int32_t refreshRate);
	// The frames shown in the last second. With vertical sync asked for, a rate clearly above the
	// display's shows that presenting does not wait, and pacing starts for the rest of the surface's
	// life. The first count after start is skipped: part of it belongs to the surface before.
	void countFrames(std::uint32_t framesPerSecond);
	bool isOn() const { return m_on; }
	std::uint32_t getRate() const { return m_limiter.getTargetFps(); }
	void waitFrame() { m_limiter.waitFrame(); }

private:
	FrameLimiter m_limiter;
	bool m_verticalSync = false;
	bool m_on = false;
	bool m_skipCount = true;
};

extern DisplayPacing g_displayPacing;
