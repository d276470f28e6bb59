#include "game/Chat.h"

Chat g_chat;

void Chat::render(const Rect&)
{
}

void Chat::resetChannels()
{
}
