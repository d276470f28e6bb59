#include "game/Chat.h"

#include "foundation/StandInCalls.h"

Chat g_chat;

void Chat::render(const Rect&)
{
}

void Chat::resetChannels()
{
}

void Chat::sendInputLine()
{
	recordStandInCall("Chat::sendInputLine");
}

void Chat::onKeyDown(const SDL_KeyboardEvent& event)
{
	recordStandInCall("Chat::onKeyDown", event.keysym.sym, event.keysym.mod);
}

void Chat::onKeyUp(const SDL_KeyboardEvent& event)
{
	recordStandInCall("Chat::onKeyUp", event.keysym.sym, event.keysym.mod);
}

void Chat::browseInputHistory(std::int32_t step)
{
	recordStandInCall("Chat::browseInputHistory", step);
}

void Chat::setInputText(const std::string& text)
{
	recordStandInCall("Chat::setInputText", text);
}

void Chat::onTextInput(const char* text)
{
	recordStandInCall("Chat::onTextInput", text);
}

void Chat::onLButtonDown(const Rect&, std::int32_t x, std::int32_t y)
{
	recordStandInCall("Chat::onLButtonDown", x, y);
}

void Chat::onLButtonUp(const Rect&, std::int32_t x, std::int32_t y)
{
	recordStandInCall("Chat::onLButtonUp", x, y);
}

void Chat::onRButtonDown(const Rect&, std::int32_t x, std::int32_t y)
{
	recordStandInCall("Chat::onRButtonDown", x, y);
}

void Chat::onRButtonUp(const Rect&, std::int32_t x, std::int32_t y)
{
	recordStandInCall("Chat::onRButtonUp", x, y);
}

void Chat::onMouseMove(const Rect&, std::int32_t x, std::int32_t y)
{
	recordStandInCall("Chat::onMouseMove", x, y);
}

void Chat::onMouseWheel(const Rect&, std::int32_t x, std::int32_t y, bool up)
{
	recordStandInCall("Chat::onMouseWheel", x, y, up);
}
