#pragma once

#include "foundation/Rect.h"

// The chat manager with its channels, as far as the engine and the widgets call it yet.
class Chat
{
public:
	// The tab bar, the current channel's console and the input line, inside the rectangle.
	void render(const Rect& rect);
	// Back to the default channels with an empty input line, for a new stay in the game.
	void resetChannels();
	// Whether letter keys walk (the W/A/S/D mode) instead of typing.
	bool isWasdMode() const { return m_wasdMode; }
	void setWasdMode(bool on) { m_wasdMode = on; }

private:
	bool m_wasdMode = false;
};

extern Chat g_chat;
