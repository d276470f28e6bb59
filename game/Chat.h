#pragma once

#include "foundation/Rect.h"

#include <SDL.h>
#include <cstdint>
#include <string>

class GUI_Element;

// A chat channel; its console shows the messages.
struct Channel
{
	GUI_Element* m_console = nullptr;
};

// The chat area below the game view, as far as the engine and the widgets call it yet. Until it
// is built, every call is written to the stand-in call list (foundation/StandInCalls.h), and the
// state the engine and the widgets read is set directly.
class Chat
{
public:
	void sendInputLine();
	void onKeyDown(const SDL_KeyboardEvent& event);
	void onKeyUp(const SDL_KeyboardEvent& event);
	// -1 an older line, +1 a newer one.
	void browseInputHistory(std::int32_t step);
	void setInputText(const std::string& text);
	void onTextInput(const char* text);

	void onLButtonDown(const Rect& console, std::int32_t x, std::int32_t y);
	void onLButtonUp(const Rect& console, std::int32_t x, std::int32_t y);
	void onRButtonDown(const Rect& console, std::int32_t x, std::int32_t y);
	void onRButtonUp(const Rect& console, std::int32_t x, std::int32_t y);
	void onMouseMove(const Rect& console, std::int32_t x, std::int32_t y);
	void onMouseWheel(const Rect& console, std::int32_t x, std::int32_t y, bool up);

	// The tab bar, the current channel's console and the input line, inside the rectangle.
	void render(const Rect& rect);
	// Back to the default channels with an empty input line, for a new stay in the game.
	void resetChannels();

	// Whether letter keys walk (the W/A/S/D mode) instead of typing.
	bool isWasdMode() const { return m_wasdMode; }
	void setWasdMode(bool on) { m_wasdMode = on; }
	// Null while no channel is open.
	Channel* getCurrentChannel() { return m_currentChannel; }
	void setCurrentChannel(Channel* channel) { m_currentChannel = channel; }
	// -1 when the player has no private channel.
	std::int32_t getOwnChannelId() const { return m_ownChannelId; }
	void setOwnChannelId(std::int32_t id) { m_ownChannelId = id; }

private:
	Channel* m_currentChannel = nullptr;
	std::int32_t m_ownChannelId = -1;
	bool m_wasdMode = false;
};

extern Chat g_chat;
