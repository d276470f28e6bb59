#include "game/Game.h"

Game g_game;

void Game::sampleExperience()
{
}

void Game::sendPing()
{
}

void Game::updateValidationTimer()
{
}

void Game::setValidationTimer(std::uint32_t)
{
}
