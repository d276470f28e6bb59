/*
 * Pushes the program's own events into SDL's queue, takes them out again and checks how the
 * arguments are packed into the fields of SDL_UserEvent. The fixture starts SDL anew for each
 * test, and drain empties the queue in order. Code that handles these events has to undo the same
 * packing.
 */
#include "foundation/UserEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
class UserEvents : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The hint has to be set before SDL_Init to have an effect; the dummy driver needs no
		// display.
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
		ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
		// Events that starting SDL may have queued would otherwise be counted with the test's own.
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	}
	void TearDown() override { SDL_Quit(); }

	static std::vector<SDL_Event> drain()
	{
		std::vector<SDL_Event> events;
		SDL_Event event;
		// Polling removes events of other types as well; they are dropped here.
		while(SDL_PollEvent(&event))
			if(event.type == SDL_USEREVENT || event.type == SDL_WINDOWEVENT)
				events.push_back(event);
		return events;
	}
};

// Global because the handler is a plain function pointer with no context to carry a recorder.
std::vector<std::pair<std::uint32_t, std::int32_t>> g_calls;
void recordCall(std::uint32_t eventId, std::int32_t value)
{
	g_calls.emplace_back(eventId, value);
}
}

TEST_F(UserEvents, GuiCallsArriveInPushOrderWithTheirFullRange)
{
	g_calls.clear();
	pushGuiEvent(recordCall, 1000, 5);
	pushGuiEvent(recordCall, 0x80000001u, -7);
	for(const SDL_Event& event : drain())
	{
		ASSERT_EQ(event.user.code, USER_EVENT_GUI_CALL);
		auto handler = reinterpret_cast<GuiEventHandler>(event.user.data1);
		// Pushing does not run the handler; whoever takes the event out does. The value travels in
		// the unsigned windowID, where -7 is 0xFFFFFFF9, and the cast to a signed type brings it
		// back.
		handler(std::uint32_t(reinterpret_cast<std::uintptr_t>(event.user.data2)), std::int32_t(event.user.windowID));
	}
	ASSERT_EQ(g_calls.size(), 2u);
	EXPECT_EQ(g_calls[0], std::make_pair(1000u, 5));
	EXPECT_EQ(g_calls[1], std::make_pair(0x80000001u, -7));
}

TEST_F(UserEvents, PanelEventsKeepNegativeCoordinates)
{
	pushPanelWindowDropEvent(0x1000, -12, -34);
	pushPanelWindowResizeEvent(0x1001, 176, 240);
	std::vector<SDL_Event> events = drain();
	ASSERT_EQ(events.size(), 2u);
	EXPECT_EQ(events[0].user.code, USER_EVENT_PANEL_WINDOW_DROP);
	// For a drop, windowID holds the first coordinate and data2 the second; for a resize they hold
	// the two sizes. data1 carries the panel's number as a pointer value that must not be
	// dereferenced.
	EXPECT_EQ(std::int32_t(events[0].user.windowID), -12);
	EXPECT_EQ(std::int32_t(reinterpret_cast<std::intptr_t>(events[0].user.data2)), -34);
	EXPECT_EQ(reinterpret_cast<std::uintptr_t>(events[0].user.data1), 0x1000u);
	EXPECT_EQ(events[1].user.code, USER_EVENT_PANEL_WINDOW_RESIZE);
	EXPECT_EQ(reinterpret_cast<std::uintptr_t>(events[1].user.data1), 0x1001u);
	EXPECT_EQ(events[1].user.windowID, 176u);
	EXPECT_EQ(reinterpret_cast<std::intptr_t>(events[1].user.data2), 240);
}

TEST_F(UserEvents, ScreenshotEventOwnsACopyOfTheName)
{
	{
		std::string name = "shot.bmp";
		pushScreenshotEvent(name.c_str(), 1);
		// The caller's text is changed and then destroyed before the event is read, so a stored
		// pointer to it would not give "shot.bmp".
		name.assign("overwritten");
	}
	std::vector<SDL_Event> events = drain();
	ASSERT_EQ(events.size(), 1u);
	EXPECT_STREQ(static_cast<char*>(events[0].user.data1), "shot.bmp");
	EXPECT_EQ(reinterpret_cast<std::uintptr_t>(events[0].user.data2), 1u);
	// The copy belongs to whoever takes the event out, and SDL_free has to release it.
	SDL_free(events[0].user.data1);
}
