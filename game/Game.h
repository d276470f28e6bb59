#pragma once

#include <cstdint>

// The game session, as far as the engine's timer ticks, the settings file and entering the game
// call it yet.
class Game
{
public:
	// Clears the played character's state for a new stay in the game.
	void reset();
	void resetExpPerHour();
	void sampleExperience();
	void sendPing();
	void sendPingBack();
	// Sends the engine's attack, chase, secure and PvP modes.
	void sendFightModes();
	void updateValidationTimer();
	void setValidationTimer(std::uint32_t ticks);

	// Rebuilds the protocol feature set from the protocol version and the data-file version.
	void setupFeatures(std::uint32_t protocolVersion, std::uint32_t dataVersion);

	// The automap's pixels per tile, kept within 1 to 8.
	std::int32_t getAutomapZoom() const { return m_automapZoom; }
	void setAutomapZoom(std::int32_t zoom);

private:
	std::int32_t m_automapZoom = 4;
};

extern Game g_game;
