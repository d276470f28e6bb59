#include "game/Game.h"

#include "foundation/StandInCalls.h"

// What needs the text messages of the session or the automap is recorded until they are built.

void Game::showTextMessage(MessageMode mode, const std::string& text)
{
	recordStandInCall("showTextMessage", mode, text);
}

void Game::centerAutomapOnPlayer()
{
	recordStandInCall("centerAutomapOnPlayer");
}

void Game::automapFloorDown()
{
	recordStandInCall("automapFloorDown");
}

void Game::automapFloorUp()
{
	recordStandInCall("automapFloorUp");
}

void Game::scrollAutomapEast()
{
	recordStandInCall("scrollAutomapEast");
}

void Game::scrollAutomapNorth()
{
	recordStandInCall("scrollAutomapNorth");
}

void Game::scrollAutomapSouth()
{
	recordStandInCall("scrollAutomapSouth");
}

void Game::scrollAutomapWest()
{
	recordStandInCall("scrollAutomapWest");
}

void Game::automapZoomIn()
{
	recordStandInCall("automapZoomIn");
}

void Game::automapZoomOut()
{
	recordStandInCall("automapZoomOut");
}
