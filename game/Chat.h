#pragma once

#include "foundation/Rect.h"

// The chat manager with its channels, as far as the engine calls it yet.
class Chat
{
public:
	// The tab bar, the current channel's console and the input line, inside the rectangle.
	void render(const Rect& rect);
	// Back to the default channels with an empty input line, for a new stay in the game.
	void resetChannels();
};

extern Chat g_chat;
