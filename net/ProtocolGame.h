#pragma once

#include "net/NetworkMessage.h"
#include "net/Protocol.h"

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
};
