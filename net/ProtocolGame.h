#pragma once

#include "game/MessageMode.h"
#include "net/Protocol.h"

#include <cstdint>

// The game-server protocol, as far as the engine uses it yet.
class ProtocolGame : public Protocol
{
public:
	void onClose() override { delete this; }
	ProtocolGame* getProtocolGame() override { return this; }

	bool canSend() const { return true; }
	// The empty client message 0xEA that tells the server of a click far from the player.
	void sendAutoWalkNotice();

	// The mode byte of a server's talk or text message, at the current client version.
	static MessageMode fromWireMessageMode(std::uint8_t wireMode);
	// The mode byte of the client's talk message; INVALID_WIRE_MESSAGE_MODE when the mode has
	// none at the current client version.
	static std::uint8_t toWireMessageMode(MessageMode mode);
};
