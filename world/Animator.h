#pragma once

#include "foundation/TickStamp.h"

#include <cstdint>
#include <vector>

class BinaryReader;

// The shortest and longest time of one phase in milliseconds; each use of a phase whose two
// differ draws a fresh time between them.
struct AnimationDurations
{
	std::uint32_t m_min = 0;
	std::uint32_t m_max = 0;
};

// The progress of one animated thing; the Animator of its type moves it on.
struct AnimationState
{
	TickStamp m_lastTick = 0;
	std::int32_t m_loopCounter = 0;
	std::int32_t m_timeLeft = 0;
	std::int32_t m_phase = 0;
	bool m_backwards = false;
	bool m_finished = false;
};

// Requested phases of Animator::resetState and Animator::setPhase besides a phase number.
const std::int32_t ANIMATION_START_PHASE = -1;
const std::int32_t ANIMATION_RANDOM_PHASE = -2;
const std::int32_t ANIMATION_FIRST_PHASE = -3;
const std::int32_t ANIMATION_KEEP_PHASE = -4;

// The phase timing of one animated frame group, shared read-only by every thing of its type.
// Each thing keeps an AnimationState, which getPhase advances to the tick stamp.
class Animator
{
public:
	// Reads the classic file's animation block of a group with `phaseCount` phases.
	void unserialize(std::int32_t phaseCount, BinaryReader& reader);
	void addPhaseDuration(std::uint32_t min, std::uint32_t max);
	void setAsynchronous(bool async) { m_async = async; }
	void setLoopCount(std::int32_t loopCount) { m_loopCount = loopCount; }
	void setStartPhase(std::int32_t startPhase) { m_startPhase = startPhase; }
	std::int32_t getPhaseCount() const { return m_phaseCount; }

	void resetState(AnimationState& state, std::int32_t requestedPhase) const;
	void setPhase(AnimationState& state, std::int32_t requestedPhase) const;
	// stepTime is 0, or the duration of the walking step of a creature that walks.
	std::int32_t getPhase(AnimationState& state, std::int32_t stepTime) const;
	bool isFinished(const AnimationState& state) const { return state.m_finished; }

private:
	std::int32_t getPhaseDuration(std::int32_t phase) const;
	std::int32_t getStepPhaseDuration(std::int32_t stepTime) const;
	std::int32_t getStartPhase() const;
	std::int32_t randomPhase() const;
	std::int32_t nextLoopPhase(AnimationState& state) const;
	std::int32_t nextPingPongPhase(AnimationState& state) const;
	void syncPhase(AnimationState& state) const;

	std::vector<AnimationDurations> m_phaseDurations;
	std::int32_t m_startPhase = 0;
	std::int32_t m_phaseCount = 0;
	std::int32_t m_loopCount = 0;
	bool m_async = false;
};
