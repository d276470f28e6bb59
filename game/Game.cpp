#include "game/Game.h"

#include <algorithm>

Game g_game;

void Game::reset()
{
}

void Game::resetExpPerHour()
{
}

void Game::sampleExperience()
{
}

void Game::sendPing()
{
}

void Game::sendPingBack()
{
}

void Game::sendFightModes()
{
}

void Game::updateValidationTimer()
{
}

void Game::setValidationTimer(std::uint32_t)
{
}

void Game::setupFeatures(std::uint32_t, std::uint32_t)
{
}

void Game::setAutomapZoom(std::int32_t zoom)
{
	m_automapZoom = std::clamp(zoom, 1, 8);
}
