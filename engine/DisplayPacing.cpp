#include "engine/DisplayPacing.h"

DisplayPacing g_displayPacing;

namespace
{
const std::int32_t UNKNOWN_REFRESH_RATE = 60;
}

void DisplayPacing::start(bool verticalSync, bool backEndWaits, std::int32_t refreshRate)
{
	m_verticalSync = verticalSync;
	m_on = verticalSync && !backEndWaits;
	m_skipCount = true;
	m_limiter.setTargetFps(std::uint32_t(refreshRate > 0 ? refreshRate : UNKNOWN_REFRESH_RATE));
}

void DisplayPacing::countFrames(std::uint32_t framesPerSecond)
{
	if(m_skipCount)
	{
		m_skipCount = false;
		return;
	}
	// A tenth above the rate leaves room for a counting second that is a frame longer than 1000 ms.
	const std::uint32_t rate = m_limiter.getTargetFps();
	if(m_verticalSync && framesPerSecond > rate + rate / 10)
		m_on = true;
}
