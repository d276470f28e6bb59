#include "support/InGameFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "support/SdlMouse.h"

#include <SDL.h>
#include <gtest/gtest.h>

using ChatBorder = InGameTest;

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
		sendMouse(SDL_MOUSEMOTION, 100, chat.y + 1);
		sendMouse(SDL_MOUSEBUTTONDOWN, 100, chat.y + 1);
		sendMouse(SDL_MOUSEMOTION, 100, test.toY);
		g_tickStamp += 100;
		sendMouse(SDL_MOUSEBUTTONUP, 100, test.toY);
		EXPECT_EQ(g_engine.getConsoleHeight(), test.kept);
		EXPECT_EQ(g_engine.getConsoleRect().h, test.shown);
	}
}
