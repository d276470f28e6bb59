#include "support/InGameFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
using ChatBorder = InGameTest;

// The mouse as SDL delivers it, through the queue and the engine's dispatch; no window exists, so
// events carry window id 0, which is the engine's own.
void send(std::uint32_t type, std::int32_t x, std::int32_t y)
{
	SDL_Event event;
	SDL_zero(event);
	event.type = type;
	if(type == SDL_MOUSEMOTION)
	{
		event.motion.x = x;
		event.motion.y = y;
	}
	else
	{
		event.button.button = SDL_BUTTON_LEFT;
		event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
		event.button.x = x;
		event.button.y = y;
	}
	ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
	drainEvents();
}
}

// The border follows the pointer past the window's edges, but the height kept (and saved) is only
// what the layout can give: a console of at least 111 pixels under a game area of at least 184.
TEST_F(ChatBorder, ADraggedHeightIsKeptWithinWhatTheLayoutGives)
{
	struct Case
	{
		std::int32_t toY;
		std::int32_t kept;
		std::int32_t shown;
	};
	// 800 x 600: the border starts at y 455 under a console of 145 pixels, the wish is 601 - y; the
	// console shown is what the game view of whole squares leaves.
	const Case cases[] = {
		{-400, 416, 420},
		{2000, 111, 145},
		{300, 301, 310},
	};
	g_engine.enterGame();
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.toY);
		g_engine.setConsoleHeight(140);
		const Rect chat = g_engine.getConsoleRect();
		ASSERT_EQ(chat.y, 455);
		g_tickStamp += 500;
		send(SDL_MOUSEMOTION, 100, chat.y + 1);
		send(SDL_MOUSEBUTTONDOWN, 100, chat.y + 1);
		send(SDL_MOUSEMOTION, 100, test.toY);
		g_tickStamp += 100;
		send(SDL_MOUSEBUTTONUP, 100, test.toY);
		EXPECT_EQ(g_engine.getConsoleHeight(), test.kept);
		EXPECT_EQ(g_engine.getConsoleRect().h, test.shown);
	}
}
