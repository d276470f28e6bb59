#include "engine/Engine.h"

#include "foundation/DebugLog.h"

#include <algorithm>

// A rule of the game against automated clicking: every button event is recorded as a number made
// from the pointer position and the button, and the player's clicks are ignored once the last
// twenty events repeat a run that already occurred twice before. Only the low 16 bits of each
// number are kept, so numbers that differ by a multiple of 65536 count as the same click.

namespace
{
const size_t RUN_LENGTH = 20;
// Runs are looked for only in a longer history.
const size_t MINIMUM_HISTORY = 40;
const size_t HISTORY_LIMIT = 4000;
// Two earlier occurrences make the current run the third.
const std::uint32_t REPEATS_TO_DETECT = 2;

void appendUnlessLast(std::vector<std::uint16_t>& codes, std::uint16_t code)
{
	if(codes.empty() || codes.back() != code)
		codes.push_back(code);
}

// Earlier occurrences of the last twenty codes in the history, not counting the run at its end;
// counting stops at what detection needs.
std::uint32_t countEarlierRuns(const std::vector<std::uint16_t>& history, const std::vector<std::uint16_t>& run)
{
	std::uint32_t count = 0;
	for(size_t start = 0; start + RUN_LENGTH < history.size() && count < REPEATS_TO_DETECT; ++start)
		if(std::equal(run.begin(), run.end(), history.begin() + std::ptrdiff_t(start)))
			++count;
	return count;
}
}

bool Engine::recordMouseClick(std::int32_t x, std::int32_t y, std::int32_t button)
{
	// The code wraps in 32 bits, as the rule defines it.
	std::uint32_t wide = std::uint32_t(x) * std::uint32_t(button) * 1000u + std::uint32_t(y) * 100u;
	auto code = std::uint16_t(wide);
	if(m_clickPatternDetected)
	{
		if(std::find(m_mouseClicks.begin(), m_mouseClicks.end(), code) != m_mouseClicks.end())
			return true;
		m_clickPatternDetected = false;
	}
	appendUnlessLast(m_mouseClicks, code);
	appendUnlessLast(m_mouseClicksLastTwenty, code);
	if(m_mouseClicksLastTwenty.size() > RUN_LENGTH)
		m_mouseClicksLastTwenty.erase(m_mouseClicksLastTwenty.begin());
	DebugLog::addLogLine(DEBUG_LOG_WARNING, "m_mouseClicksLastTen Size: " + std::to_string(m_mouseClicksLastTwenty.size()));
	std::uint32_t earlierRuns = 0;
	if(m_mouseClicks.size() > MINIMUM_HISTORY && m_mouseClicksLastTwenty.size() == RUN_LENGTH)
	{
		earlierRuns = countEarlierRuns(m_mouseClicks, m_mouseClicksLastTwenty);
		if(m_mouseClicks.size() > HISTORY_LIMIT)
			m_mouseClicks.erase(m_mouseClicks.begin(), m_mouseClicks.end() - std::ptrdiff_t(HISTORY_LIMIT));
	}
	if(earlierRuns < REPEATS_TO_DETECT)
		return false;
	m_clickPatternDetected = true;
	return true;
}
