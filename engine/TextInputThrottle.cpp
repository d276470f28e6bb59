/*
 * Estimates a time for each event, then judges its gap to the one before; beginPump must run
 * before the pump's acceptNext calls.
 */
#include "engine/TextInputThrottle.h"

namespace
{
const std::uint16_t FAST_TEXT_MS = 25;
const std::uint16_t MAXIMUM_BURST = 30;
const std::uint16_t DROPPING_BURST = 10;
}

void TextInputThrottle::beginPump(TickStamp now, std::uint32_t textEvents)
{
	m_previousPump = m_pump;
	m_pump = now;
	m_pumpEvents = textEvents;
	m_pumpHandled = 0;
}

bool TextInputThrottle::acceptNext()
{
	TickStamp time = m_pump;
	if(m_pumpHandled < m_pumpEvents)
	{
		++m_pumpHandled;
		const TickStamp span = m_pump - m_previousPump;
		// Pumps at 100 and 200 with four events give 125, 150, 175 and 200.
		time = m_previousPump + span * m_pumpHandled / m_pumpEvents;
	}
	return accept(time);
}

bool TextInputThrottle::accept(TickStamp eventTime)
{
	// Only the low 16 bits are kept; the gap is measured in that ring.
	auto now = std::uint16_t(eventTime);
	// The cast handles wraparound: 5 after 65530 gives 11.
	auto gap = std::uint16_t(now - m_lastTime);
	bool fast = gap < FAST_TEXT_MS;
	if(fast && m_burst < MAXIMUM_BURST)
		++m_burst;
	else if(m_burst > 0)
		--m_burst;
	m_lastTime = now;
	// From zero, the eleventh fast event in a row is the first dropped.
	return !(fast && m_burst > DROPPING_BURST);
}
