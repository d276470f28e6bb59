/*
 * Moves animated things through their phases by the tick stamp. An Animator holds only the timing;
 * the progress lies in the AnimationState the caller passes, which resetState starts and getPhase
 * advances. Asynchronous animations run from their own start, while the others can be set to the
 * clock by syncPhase, which lets things of one type move together. The loop count chooses the
 * path: 0 repeats without end, a positive number plays that many times, and a negative one runs
 * back and forth.
 */
#include "world/Animator.h"

#include "engine/Globals.h"
#include "foundation/BinaryReader.h"
#include "foundation/NumberHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{
// Files may hold any 32-bit time; a cap keeps a whole cycle of 255 phases, and every time left,
// within a signed 32-bit count.
const std::uint32_t MAX_PHASE_DURATION = 0x7FFFFFFF / 256;
}

void Animator::unserialize(std::int32_t phaseCount, BinaryReader& reader)
{
	m_phaseCount = phaseCount;
	m_async = reader.readU8() == 0;
	m_loopCount = std::int32_t(reader.readU32());
	// Signed, so the byte 255 becomes -1, which getStartPhase answers with a random phase.
	m_startPhase = std::int8_t(reader.readU8());
	for(std::int32_t i = 0; i < phaseCount; ++i)
	{
		std::uint32_t min = reader.readU32();
		std::uint32_t max = reader.readU32();
		m_phaseDurations.push_back({std::min(min, MAX_PHASE_DURATION), std::min(max, MAX_PHASE_DURATION)});
	}
}

void Animator::addPhaseDuration(std::uint32_t min, std::uint32_t max)
{
	m_phaseDurations.push_back({std::min(min, MAX_PHASE_DURATION), std::min(max, MAX_PHASE_DURATION)});
	++m_phaseCount;
}

std::int32_t Animator::getPhaseDuration(std::int32_t phase) const
{
	if(phase < 0 || std::size_t(phase) >= m_phaseDurations.size())
		return 0;
	const AnimationDurations& durations = m_phaseDurations[std::size_t(phase)];
	if(durations.m_min == durations.m_max)
		return std::int32_t(durations.m_min);
	return randomInt(std::int32_t(durations.m_min), std::int32_t(durations.m_max));
}

std::int32_t Animator::getStepPhaseDuration(std::int32_t stepTime) const
{
	if(m_phaseCount <= 0)
		return 0;
	// The cast turns a negative time into a huge one, which clamps to 550. With 8 phases a step of
	// 325 ms gives 35 + 55 * 225 / 450 = 62.5, rounded up to 63 ms.
	std::uint32_t step = std::clamp<std::uint32_t>(std::uint32_t(stepTime), 100, 550);
	float shortest = 280.0f / float(m_phaseCount);
	float longest = 720.0f / float(m_phaseCount);
	return std::int32_t(std::ceil(shortest + (longest - shortest) * float(step - 100) / 450.0f));
}

std::int32_t Animator::randomPhase() const
{
	return m_phaseCount > 0 ? randomInt(0, m_phaseCount - 1) : 0;
}

std::int32_t Animator::getStartPhase() const
{
	if(m_startPhase >= 0 && m_startPhase < m_phaseCount)
		return m_startPhase;
	return randomPhase();
}

void Animator::syncPhase(AnimationState& state) const
{
	std::uint64_t total = 0;
	for(std::int32_t i = 0; i < m_phaseCount; ++i)
		total += std::uint64_t(getPhaseDuration(i));
	if(total == 0)
	{
		// Without a cycle length no phase follows from the clock.
		state.m_phase = 0;
		state.m_timeLeft = 0;
	}
	else
	{
		// With three phases of 100 ms each and a tick of 1370, t is 170: phase 1 with 200 - 170 =
		// 30 ms left.
		std::uint64_t t = g_tickStamp % total;
		std::uint64_t start = 0;
		for(std::int32_t i = 0; i < m_phaseCount; ++i)
		{
			std::uint64_t duration = std::uint64_t(getPhaseDuration(i));
			if(start <= t && t < start + duration)
			{
				state.m_phase = i;
				state.m_timeLeft = std::int32_t(duration + start - t);
				break;
			}
			start += duration;
		}
	}
	state.m_lastTick = g_tickStamp;
}

std::int32_t Animator::nextLoopPhase(AnimationState& state) const
{
	if(state.m_phase + 1 < m_phaseCount)
		return state.m_phase + 1;
	if(m_loopCount == 0)
		return 0;
	// The unchanged phase tells getPhase that the animation is over. With a loop count of 2 the
	// first wrap raises the counter to 1 and the second end stops.
	if(state.m_loopCounter >= m_loopCount - 1)
		return state.m_phase;
	++state.m_loopCounter;
	return 0;
}

std::int32_t Animator::nextPingPongPhase(AnimationState& state) const
{
	if(m_phaseCount <= 1)
		return 0;
	std::int32_t step = state.m_backwards ? -1 : 1;
	std::int32_t next = state.m_phase + step;
	if(next >= 0 && next < m_phaseCount)
		return next;
	// Turns at either end without showing the end phase twice: three phases run 0, 1, 2, 1, 0.
	state.m_backwards = !state.m_backwards;
	return state.m_phase - step;
}

std::int32_t Animator::getPhase(AnimationState& state, std::int32_t stepTime) const
{
	if(g_tickStamp == state.m_lastTick || state.m_finished)
		return state.m_phase;
	std::int64_t elapsed = std::int64_t(g_tickStamp - state.m_lastTick);
	if(elapsed < state.m_timeLeft)
		state.m_timeLeft -= std::int32_t(elapsed);
	else
	{
		std::int32_t next = m_loopCount < 0 ? nextPingPongPhase(state) : nextLoopPhase(state);
		if(next == state.m_phase)
			state.m_finished = true;
		else
		{
			// The overshoot is taken from the next phase: 30 ms left, 50 elapsed and a next phase
			// of 100 ms leave 80. When the overshoot exceeds the whole next phase, a synchronous
			// animation jumps to the clock, while an asynchronous one goes on by a single phase.
			std::int64_t remaining = stepTime != 0 ? getStepPhaseDuration(stepTime)
												   : getPhaseDuration(next) - (elapsed - state.m_timeLeft);
			if(remaining >= 0 || m_async)
			{
				state.m_phase = next;
				state.m_timeLeft = std::int32_t(std::max<std::int64_t>(0, remaining));
			}
			else
				syncPhase(state);
		}
	}
	state.m_lastTick = g_tickStamp;
	return state.m_phase;
}

void Animator::resetState(AnimationState& state, std::int32_t requestedPhase) const
{
	state.m_finished = false;
	state.m_backwards = false;
	state.m_loopCounter = 0;
	// Set before setPhase compares: a request for phase 0 returns there at once and keeps the 20
	// ms.
	state.m_phase = 0;
	state.m_lastTick = g_tickStamp;
	state.m_timeLeft = 20;
	if(requestedPhase != ANIMATION_KEEP_PHASE)
		setPhase(state, requestedPhase);
}

void Animator::setPhase(AnimationState& state, std::int32_t requestedPhase) const
{
	if(requestedPhase == state.m_phase)
		return;
	if(!m_async)
	{
		syncPhase(state);
		return;
	}
	// ANIMATION_START_PHASE is negative, so it ends at getStartPhase like a number out of range.
	std::int32_t phase = requestedPhase;
	if(requestedPhase == ANIMATION_FIRST_PHASE)
		phase = 0;
	else if(requestedPhase == ANIMATION_RANDOM_PHASE)
		phase = randomPhase();
	else if(requestedPhase < 0 || requestedPhase >= m_phaseCount)
		phase = getStartPhase();
	state.m_phase = phase;
	state.m_finished = false;
	state.m_lastTick = g_tickStamp;
	state.m_timeLeft = getPhaseDuration(phase);
	state.m_loopCounter = 0;
}
