#pragma once

#include "game/MessageMode.h"
#include "net/NetworkMessage.h"
#include "net/Protocol.h"

#include <cstdint>

// The game-server protocol, as far as the engine uses it yet: it reads nothing of a packet.
class ProtocolGame : public Protocol
{
public:
	const ProtocolGame* getProtocolGameConst() const override { return this; }
	ProtocolGame* getProtocolGame() override { return this; }
	void parseMessage(NetworkMessage& message) override { message.setOffset(message.getLength()); }
	void onConnect() override {}
	void onConnectionError(std::int32_t) override {}
	void onClose() override { delete this; }

	bool canSend() const { return true; }
	// The empty client message 0xEA that tells the server of a click far from the player.
	void sendAutoWalkNotice();

	// The mode byte of a server's talk or text message, at the current client version.
	static MessageMode fromWireMessageMode(std::uint8_t wireMode);
	// The mode byte of the client's talk message; INVALID_WIRE_MESSAGE_MODE when the mode has
	// none at the current client version.
	static std::uint8_t toWireMessageMode(MessageMode mode);
};
