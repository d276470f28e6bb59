#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/FrameLimiter.h"
#include "engine/Globals.h"
#include "engine/KeyRepeat.h"
#include "engine/TextInputThrottle.h"
#include "foundation/UserEvents.h"
#include "game/Chat.h"
#include "support/EngineTestAccess.h"

#include <SDL.h>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// The main loop's input steps with the frame's tick stamp as a clock the test sets. No window
// exists, so events carry window id 0, which is the engine's own.
class MainLoopInput : public ::testing::Test
{
protected:
	void SetUp() override
	{
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		g_keyRepeat = KeyRepeat();
		ASSERT_EQ(g_engine.getWindowId(), 0u);
	}
	void TearDown() override
	{
		g_keyRepeat = KeyRepeat();
		SDL_Quit();
	}

	static void dispatchKey(std::uint32_t type, std::int32_t key, std::uint8_t repeat = 0)
	{
		SDL_Event event;
		SDL_zero(event);
		event.type = type;
		event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
		event.key.repeat = repeat;
		event.key.keysym.sym = key;
		dispatchEvent(event);
	}

	// Runs frames 16 ms apart up to the end time, as the loop does: the key repeat's tick, then
	// the queue drained through the real dispatch. Returns the synthetic presses by frame time.
	static std::vector<std::pair<std::uint32_t, std::int32_t>> runFrames(std::uint32_t from, std::uint32_t to)
	{
		std::vector<std::pair<std::uint32_t, std::int32_t>> presses;
		for(g_tickStamp = from; g_tickStamp <= to; g_tickStamp += 16)
		{
			tickKeyRepeat();
			SDL_Event event;
			while(SDL_PollEvent(&event))
			{
				if(event.type == SDL_KEYDOWN)
				{
					EXPECT_EQ(event.key.state, SYNTHETIC_KEY_STATE);
					EXPECT_EQ(event.key.repeat, 1);
					presses.emplace_back(g_tickStamp, event.key.keysym.sym);
				}
				dispatchEvent(event);
			}
		}
		return presses;
	}
};

std::vector<std::pair<std::uint32_t, std::int32_t>> g_guiCalls;
void recordGuiCall(std::uint32_t eventId, std::int32_t value)
{
	g_guiCalls.emplace_back(eventId, value);
}
void mustNotBeCalled(std::uint32_t, std::int32_t)
{
	ADD_FAILURE() << "an unknown user event code reached a handler";
}
}

TEST_F(MainLoopInput, AHeldKeyRepeatsAfterTheDelayAndThenAtTheInterval)
{
	g_tickStamp = 1000;
	dispatchKey(SDL_KEYDOWN, SDLK_a);
	auto presses = runFrames(1000, 2000);
	// The first frame more than 250 ms after the press, then the first frame more than 50 ms
	// after the previous synthetic press.
	ASSERT_FALSE(presses.empty());
	EXPECT_EQ(presses.front().first, 1256u);
	for(size_t i = 1; i < presses.size(); ++i)
		EXPECT_EQ(presses[i].first - presses[i - 1].first, 64u);
	EXPECT_EQ(presses.size(), 12u);

	dispatchKey(SDL_KEYUP, SDLK_a);
	EXPECT_TRUE(runFrames(2016, 3000).empty());
}

TEST_F(MainLoopInput, SdlsOwnRepeatsAreDroppedAndDoNotRestartTheRepeat)
{
	g_tickStamp = 1000;
	dispatchKey(SDL_KEYDOWN, SDLK_a);
	g_tickStamp = 1200;
	dispatchKey(SDL_KEYDOWN, SDLK_b, 1);
	EXPECT_EQ(g_keyRepeat.m_heldKey, SDLK_a);
	EXPECT_EQ(g_keyRepeat.m_pressTime, 1000u);
	// Pressing the held key again does not restart its repeat either.
	dispatchKey(SDL_KEYDOWN, SDLK_a);
	EXPECT_EQ(g_keyRepeat.m_pressTime, 1000u);
}

TEST_F(MainLoopInput, ASecondKeyTakesOverTheRepeat)
{
	g_tickStamp = 1000;
	dispatchKey(SDL_KEYDOWN, SDLK_a);
	g_tickStamp = 1100;
	dispatchKey(SDL_KEYDOWN, SDLK_LSHIFT);
	// Releasing the first key does not stop the second one's repeat.
	dispatchKey(SDL_KEYUP, SDLK_a);
	auto presses = runFrames(1100, 1500);
	ASSERT_FALSE(presses.empty());
	EXPECT_EQ(presses.front(), std::make_pair(1356u, std::int32_t(SDLK_LSHIFT)));
	for(const auto& press : presses)
		EXPECT_EQ(press.second, SDLK_LSHIFT);
}

// Letters go through SDL's queue and the loop's drain, so they carry the stamps SDL gives: the time
// they were taken from the queue, all but equal for every letter of one frame. Letters typed at a
// person's pace during a slow frame all arrive; a burst faster than a person types is thinned, in one
// frame or spread over many.
TEST_F(MainLoopInput, TypedTextIsThrottledByTheTimeBetweenPumpsNotBySdlsStamps)
{
	EngineTestAccess::setInGame(g_engine, true);
	g_chat = Chat();
	g_chat.resetChannels();
	std::uint32_t clock = 10000;
	// Letters typed every gap ms, the queue drained every frame ms: a letter waits in the queue
	// until the first frame at or after the moment it was typed. The typing starts after a pause.
	auto type = [&clock](const std::string& text, std::uint32_t gap, std::uint32_t frame) {
		clock += 1000;
		g_tickStamp = clock;
		drainEvents();
		std::size_t typed = 0;
		while(typed < text.size())
		{
			g_tickStamp += frame;
			for(; typed < text.size() && clock + typed * gap <= g_tickStamp; ++typed)
			{
				SDL_Event event;
				SDL_zero(event);
				event.type = SDL_TEXTINPUT;
				event.text.text[0] = text[typed];
				ASSERT_EQ(SDL_PushEvent(&event), 1);
			}
			drainEvents();
		}
		clock = g_tickStamp;
	};
	const std::string burst = "abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
	struct Case
	{
		const char* name;
		std::string text;
		std::uint32_t gap;
		std::uint32_t frame;
		std::size_t kept;
	};
	const Case cases[] = {
		{"typed during a stall", "hello from e2e", 40, 800, 14},
		{"typed frame by frame", "hello from e2e", 40, 16, 14},
		{"pasted in one frame", burst, 0, 16, 11},
		{"pasted during a stall", burst, 0, 800, 11},
		{"injected every 10 ms", burst, 10, 16, 11},
	};
	for(const Case& c : cases)
	{
		g_chat.setInputText("");
		type(c.text, c.gap, c.frame);
		EXPECT_EQ(g_chat.getInputText(), c.text.substr(0, c.kept)) << c.name;
		// A pause of slow letters brings the burst counter back down for the next case.
		type(std::string(30, ' '), 100, 100);
	}
	g_chat = Chat();
	EngineTestAccess::setInGame(g_engine, false);
}

TEST(TextInputThrottle, ThinsFastBurstsAndLetsNormalTypingThrough)
{
	struct Case
	{
		const char* name;
		std::uint32_t start;
		std::uint32_t gap;
		std::int32_t events;
		std::int32_t accepted;
	};
	const Case cases[] = {
		// The first eleven of a 10 ms burst pass: the counter rises from the second event.
		{"burst", 1000, 10, 40, 11},
		{"typing", 1000, 25, 40, 40},
		// The 16-bit stamp wraps inside the burst without breaking it.
		{"wrapping burst", 65500, 10, 40, 11},
	};
	for(const Case& c : cases)
	{
		TextInputThrottle throttle;
		std::int32_t accepted = 0;
		for(std::int32_t i = 0; i < c.events; ++i)
			accepted += throttle.accept(c.start + std::uint32_t(i) * c.gap) ? 1 : 0;
		EXPECT_EQ(accepted, c.accepted) << c.name;
	}

	// After a burst, slow events always pass, and each lowers the counter until fast ones pass again.
	TextInputThrottle throttle;
	std::uint32_t time = 1000;
	for(std::int32_t i = 0; i < 40; ++i, time += 10)
		throttle.accept(time);
	EXPECT_TRUE(throttle.accept(time += 30));
	EXPECT_FALSE(throttle.accept(time += 10));
	for(std::int32_t i = 0; i < 25; ++i)
		EXPECT_TRUE(throttle.accept(time += 30));
	EXPECT_TRUE(throttle.accept(time += 10));
}

TEST(FrameLimiter, KeepsTheRateWithinThirtyToTwoHundred)
{
	const std::pair<std::int32_t, std::uint32_t> cases[] = {{10, 30}, {500, 200}, {-1, 200}, {0, 30}, {60, 60}, {144, 144}};
	FrameLimiter limiter;
	for(const auto& [requested, expected] : cases)
	{
		limiter.setTargetFps(std::uint32_t(requested));
		EXPECT_EQ(limiter.getTargetFps(), expected) << requested;
		EXPECT_FLOAT_EQ(limiter.getFrameTime(), 1000.0f / float(expected)) << requested;
	}
}

namespace
{
// A clock the test runs: a sleep moves it on by what was asked.
TickStamp g_clockNow = 0;
std::vector<std::uint32_t> g_sleeps;
TickStamp readTestClock()
{
	return g_clockNow;
}
void sleepOnTestClock(std::uint32_t milliseconds)
{
	g_sleeps.push_back(milliseconds);
	g_clockNow += milliseconds;
}
}

// 49.7 days after start a 32-bit count of milliseconds wraps. A frame due before that point that
// ends after it is late like any other, and no sleep is ever longer than a frame: quick frames,
// and the 100 ms frames of a hidden window.
TEST(FrameLimiter, AFrameEndingPastTheWrapOfA32BitClockSleepsAtMostAFrame)
{
	const TickStamp wrap = TickStamp(UINT32_MAX) + 1;
	for(const std::uint32_t fps : {30u, 60u, 200u})
	{
		for(const std::uint32_t work : {3u, 100u})
		{
			SCOPED_TRACE(std::to_string(fps) + " frames a second, " + std::to_string(work) + " ms of work a frame");
			FrameLimiter limiter({readTestClock, sleepOnTestClock});
			g_clockNow = wrap - 1000;
			limiter.init();
			limiter.setTargetFps(fps);
			g_sleeps.clear();
			while(g_clockNow < wrap + 1000)
			{
				limiter.waitFrame();
				g_clockNow += work;
			}
			for(const std::uint32_t sleep : g_sleeps)
				EXPECT_LE(float(sleep), limiter.getFrameTime());
			// Quick frames are paced on both sides of the wrap.
			if(work == 3)
				EXPECT_GE(g_sleeps.size(), fps * 2 - 2);
		}
	}
}

TEST(WheelSteps, OneEventMakesAtMostAHundredSteps)
{
	struct Case
	{
		std::int32_t x, y;
		std::uint32_t direction;
		std::uint32_t steps;
		bool up;
	};
	const Case cases[] = {
		{0, 2, SDL_MOUSEWHEEL_NORMAL, 2, true},
		{0, 1, SDL_MOUSEWHEEL_FLIPPED, 1, false},
		{0, -3, SDL_MOUSEWHEEL_NORMAL, 3, false},
		{2, 1, SDL_MOUSEWHEEL_NORMAL, 3, true},
		{0, 0, SDL_MOUSEWHEEL_NORMAL, 0, false},
		{0, 1000000, SDL_MOUSEWHEEL_NORMAL, 100, true},
		{INT_MAX, INT_MAX, SDL_MOUSEWHEEL_NORMAL, 100, true},
		{INT_MIN, INT_MIN, SDL_MOUSEWHEEL_FLIPPED, 100, true},
		{INT_MIN, 0, SDL_MOUSEWHEEL_NORMAL, 100, false},
	};
	for(const Case& c : cases)
	{
		bool up = !c.up;
		EXPECT_EQ(countWheelSteps(c.x, c.y, c.direction, up), c.steps) << c.x << "," << c.y;
		if(c.steps != 0)
		{
			EXPECT_EQ(up, c.up) << c.x << "," << c.y;
		}
	}
}

TEST_F(MainLoopInput, DeferredEventsReachTheirHandlersInPushOrder)
{
	g_guiCalls.clear();
	pushGuiEvent(recordGuiCall, 1000, 1);
	pushTimerEvent(USER_EVENT_FIVE_SECOND_TICK);
	pushGuiEvent(recordGuiCall, 1001, -2);
	// The screenshot handler takes the copied name and frees it; the leak checker sees if not.
	pushScreenshotEvent("shot.bmp", 1);
	pushPanelWindowDropEvent(0, 5, 6);
	pushPanelWindowResizeEvent(0, 176, 100);
	pushGuiEvent(recordGuiCall, 0xFFFFFFFFu, INT_MIN);
	SDL_Event unknown;
	SDL_zero(unknown);
	unknown.type = SDL_USEREVENT;
	unknown.user.code = 6;
	unknown.user.data1 = reinterpret_cast<void*>(mustNotBeCalled);
	SDL_PushEvent(&unknown);
	pushGuiEvent(recordGuiCall, 3, 0);
	drainEvents();
	const std::vector<std::pair<std::uint32_t, std::int32_t>> expected = {
		{1000, 1}, {1001, -2}, {0xFFFFFFFFu, INT_MIN}, {3, 0}};
	EXPECT_EQ(g_guiCalls, expected);
}

namespace
{
// Each call pushes the next, as a flood does that comes as fast as the frame dispatches it; it
// stops after a while, so that a pass that takes the newcomers too ends.
std::int32_t g_relayed = 0;
void relay(std::uint32_t, std::int32_t)
{
	if(++g_relayed < 1000)
		pushGuiEvent(relay, 0, 0);
}
}

// A frame takes the events that were there when it began; what comes meanwhile waits for the next.
// SDL's poll can be told not to stop at what it found (SDL_POLL_SENTINEL=0 in the environment), and
// older SDLs never stopped.
TEST_F(MainLoopInput, EventsComingWhileTheFrameDispatchesWaitForTheNextFrame)
{
	for(const char* sentinel : {"1", "0"})
	{
		SCOPED_TRACE(sentinel);
		SDL_SetHint(SDL_HINT_POLL_SENTINEL, sentinel);
		g_relayed = 0;
		pushGuiEvent(relay, 0, 0);
		pushGuiEvent(relay, 0, 0);
		drainEvents();
		EXPECT_EQ(g_relayed, 2);
		drainEvents();
		EXPECT_EQ(g_relayed, 4);
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	}
	SDL_ResetHint(SDL_HINT_POLL_SENTINEL);
}

TEST_F(MainLoopInput, TheSecondTickTakesOneAutomaticScreenshotPerArming)
{
	g_engine.setAutoScreenshotPending(true);
	std::vector<bool> pending;
	for(std::int32_t tick = 0; tick < 7; ++tick)
	{
		pushTimerEvent(USER_EVENT_SECOND_TICK);
		drainEvents();
		pending.push_back(g_engine.isAutoScreenshotPending());
		// Arming again while armed changes nothing.
		if(tick == 2)
			g_engine.setAutoScreenshotPending(true);
	}
	EXPECT_EQ(pending, (std::vector<bool>{true, true, true, true, true, false, false}));
}

TEST_F(MainLoopInput, TheQuitRequestEndsBothLoopsOutOfTheGame)
{
	g_running = true;
	g_surfaceLoopActive = true;
	SDL_Event quit;
	SDL_zero(quit);
	quit.type = SDL_QUIT;
	SDL_PushEvent(&quit);
	drainEvents();
	EXPECT_FALSE(g_running);
	EXPECT_FALSE(g_surfaceLoopActive);
	g_running = true;
}
