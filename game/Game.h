#pragma once

#include <cstdint>

// The game session, as far as the engine's timer ticks call it yet.
class Game
{
public:
	void sampleExperience();
	void sendPing();
	void updateValidationTimer();
	void setValidationTimer(std::uint32_t ticks);
};

extern Game g_game;
