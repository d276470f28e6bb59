/*
 * Checks which phase an Animator shows and how long it stays there. Time is the global
 * g_tickStamp, which the tests set by hand, so nothing waits and each result is exact. A test
 * builds an Animator, calls resetState on an AnimationState, moves the tick and calls getPhase,
 * which updates that state. The Animator holds the durations and loop rules, the state holds the
 * progress.
 */
#include "engine/Globals.h"
#include "world/Animator.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// Passes each duration as both arguments of addPhaseDuration, which gives a phase one exact
// length; the expected times below depend on that.
Animator makeAnimator(const std::vector<std::uint32_t>& durations, bool async, std::int32_t loopCount)
{
	Animator animator;
	for(std::uint32_t duration : durations)
		animator.addPhaseDuration(duration, duration);
	animator.setAsynchronous(async);
	animator.setLoopCount(loopCount);
	return animator;
}

// The phases shown on `calls` frames `step` milliseconds apart, starting from a reset on phase 0.
std::vector<std::int32_t> phasesOver(const Animator& animator, std::int32_t calls, std::uint32_t step)
{
	// The reset's phase is the first entry, so only calls - 1 calls of getPhase follow: 8 calls
	// with a step of 100 cover ticks 1000 to 1700.
	AnimationState state;
	g_tickStamp = 1000;
	animator.resetState(state, 0);
	std::vector<std::int32_t> phases = {state.m_phase};
	for(std::int32_t i = 1; i < calls; ++i)
	{
		g_tickStamp += step;
		phases.push_back(animator.getPhase(state, 0));
	}
	return phases;
}

// Puts the global tick back to 0 after each test, so no test hands its time to a later one.
class AnimatorTest : public ::testing::Test
{
protected:
	void TearDown() override { g_tickStamp = 0; }
};
}

TEST_F(AnimatorTest, ResetOnPhaseZeroKeepsTwentyMillisecondsEvenWhenSynchronous)
{
	for(bool async : {true, false})
	{
		Animator animator = makeAnimator({100, 200, 300}, async, 0);
		AnimationState state;
		// By the clock, tick 450 would be phase 2 with 150 ms left, so the result shows that
		// asking for phase 0 overrides the clock.
		g_tickStamp = 450;
		animator.resetState(state, 0);
		EXPECT_EQ(state.m_phase, 0);
		EXPECT_EQ(state.m_timeLeft, 20);
	}
}

TEST_F(AnimatorTest, SynchronousPhasesFollowTheClock)
{
	Animator animator = makeAnimator({100, 200, 300}, false, 0);
	// The cycle is 100 + 200 + 300 = 600 ms. Tick 1100 is 500 into it, 200 into phase 2, leaving
	// 100; tick 600 is a new cycle's start.
	const struct
	{
		std::uint32_t tick;
		std::int32_t phase, timeLeft;
	} cases[] = {{150, 1, 150}, {600, 0, 100}, {1100, 2, 100}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.tick);
		AnimationState state;
		g_tickStamp = c.tick;
		animator.resetState(state, ANIMATION_START_PHASE);
		EXPECT_EQ(state.m_phase, c.phase);
		EXPECT_EQ(state.m_timeLeft, c.timeLeft);
	}
}

TEST_F(AnimatorTest, LoopsPingPongsAndFinishes)
{
	// A positive loop count plays that many passes and then stays on the last phase, 0 repeats
	// without end, and -1 turns round at both ends without showing the end phase twice.
	const struct
	{
		const char* what;
		std::int32_t loopCount;
		std::vector<std::int32_t> phases;
		bool finished;
	} cases[] = {
		{"played twice", 2, {0, 1, 2, 0, 1, 2, 2, 2}, true},
		{"endless", 0, {0, 1, 2, 0, 1, 2, 0, 1}, false},
		{"ping-pong", -1, {0, 1, 2, 1, 0, 1, 2, 1}, false},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Animator animator = makeAnimator({100, 100, 100}, true, c.loopCount);
		EXPECT_EQ(phasesOver(animator, 8, 100), c.phases);
		AnimationState state;
		g_tickStamp = 1000;
		animator.resetState(state, 0);
		// Starts again with a state of its own, because phasesOver keeps its state to itself.
		// Eight steps go past the six phases of two passes.
		for(std::int32_t i = 0; i < 8; ++i)
		{
			g_tickStamp += 100;
			animator.getPhase(state, 0);
		}
		EXPECT_EQ(animator.isFinished(state), c.finished);
	}
}

TEST_F(AnimatorTest, ALateAsynchronousStateMovesOnePhaseAndASynchronousOneJumpsToTheClock)
{
	Animator async = makeAnimator({100, 100, 100}, true, 0);
	AnimationState state;
	g_tickStamp = 1000;
	async.resetState(state, 0);
	g_tickStamp = 1770;
	// The reset left 20 ms, so the call comes 750 ms late. It still moves one phase only, and as
	// the delay exceeds that phase's 100 ms, the time left is 0 and not negative.
	EXPECT_EQ(async.getPhase(state, 0), 1);
	EXPECT_EQ(state.m_timeLeft, 0);

	Animator sync = makeAnimator({100, 100, 100}, false, 0);
	g_tickStamp = 1000;
	sync.resetState(state, 0);
	g_tickStamp = 1770;
	// 1770 mod 300 = 270: phase 2 with 30 ms left.
	EXPECT_EQ(sync.getPhase(state, 0), 2);
	EXPECT_EQ(state.m_timeLeft, 30);
}

TEST_F(AnimatorTest, WalkingStepsSetThePhaseTime)
{
	// Two phases: a whole cycle of 280 ms for steps of 100 ms or less, 720 ms for 550 ms or more.
	const struct
	{
		// Between the limits the cycle grows in a straight line: for 325 it is 280 + 225 * 440 /
		// 450 = 500 ms, or 250 for each of the two phases. A step time of -1 counts as the
		// slowest.
		std::int32_t stepTime, timeLeft;
	} cases[] = {{40, 140}, {100, 140}, {325, 250}, {550, 360}, {5000, 360}, {-1, 360}};
	Animator animator = makeAnimator({100, 100}, true, 0);
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.stepTime);
		AnimationState state;
		g_tickStamp = 1000;
		animator.resetState(state, 0);
		g_tickStamp = 1100;
		// The 20 ms from the reset are over after 100 ms, so the phase changes here. The new phase
		// gets its full walking time; the 80 ms of delay are not taken off.
		EXPECT_EQ(animator.getPhase(state, c.stepTime), 1);
		EXPECT_EQ(state.m_timeLeft, c.timeLeft);
	}
}

TEST_F(AnimatorTest, RepeatedRequestsAndCallsWithinOneTickChangeNothing)
{
	Animator animator = makeAnimator({100, 200, 300}, true, 0);
	AnimationState state;
	g_tickStamp = 1000;
	animator.resetState(state, 1);
	EXPECT_EQ(state.m_timeLeft, 200);
	g_tickStamp = 1050;
	// A reset on phase 1 gives it its full 200 ms, unlike phase 0, so 50 ms later it is still
	// shown with 150 left.
	EXPECT_EQ(animator.getPhase(state, 0), 1);
	EXPECT_EQ(state.m_timeLeft, 150);
	// Asking for the phase it shows does not restart its time.
	animator.setPhase(state, 1);
	EXPECT_EQ(state.m_timeLeft, 150);
	// A second call in the same frame leaves the state alone.
	EXPECT_EQ(animator.getPhase(state, 0), 1);
	EXPECT_EQ(state.m_timeLeft, 150);
	EXPECT_EQ(state.m_lastTick, 1050u);
}

TEST_F(AnimatorTest, AnimatorsWithoutATimeCycleStayOnPhaseZero)
{
	// With no phases or a total of 0 ms there is no cycle to take the tick's remainder by, and a
	// single phase has no neighbour to turn back to. All must still give phase 0.
	const struct
	{
		const char* what;
		std::vector<std::uint32_t> durations;
		bool async;
		std::int32_t loopCount;
	} cases[] = {
		{"no phases, synchronous", {}, false, 0},
		{"no phases, asynchronous", {}, true, 0},
		{"phases of 0 ms, synchronous", {0, 0, 0}, false, 0},
		{"one phase, ping-pong", {100}, true, -1},
		{"one phase, synchronous ping-pong", {100}, false, -1},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Animator animator = makeAnimator(c.durations, c.async, c.loopCount);
		for(std::int32_t requested : {ANIMATION_START_PHASE, ANIMATION_RANDOM_PHASE, ANIMATION_FIRST_PHASE})
		{
			AnimationState state;
			g_tickStamp = 1000;
			animator.resetState(state, requested);
			EXPECT_EQ(state.m_phase, 0);
			for(std::int32_t i = 0; i < 5; ++i)
			{
				// Five steps of 70 ms make 350 ms, so the single 100 ms phase runs out more than
				// once.
				g_tickStamp += 70;
				EXPECT_EQ(animator.getPhase(state, 0), 0);
			}
		}
	}
}

TEST_F(AnimatorTest, HugeDurationsKeepTheCycleInRange)
{
	// The three durations add up to 0x2FFFFFFFD, which 32 bits would cut to 0xFFFFFFFD, or -3 when
	// signed. The checks ask for a valid phase and a positive time, not for exact values.
	Animator animator = makeAnimator({0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, false, 0);
	AnimationState state;
	g_tickStamp = 0xFFFFFF00u;
	animator.resetState(state, ANIMATION_START_PHASE);
	EXPECT_GE(state.m_phase, 0);
	EXPECT_LT(state.m_phase, 3);
	EXPECT_GT(state.m_timeLeft, 0);
}
