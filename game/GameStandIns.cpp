#include "game/Game.h"

#include "foundation/StandInCalls.h"

// What needs the text messages of the session is recorded until they are built.

void Game::showTextMessage(MessageMode mode, const std::string& text)
{
	recordStandInCall("showTextMessage", mode, text);
}
