#pragma once

#include "net/Protocol.h"

// The game-server protocol, as far as the engine uses it yet.
class ProtocolGame : public Protocol
{
public:
	void onClose() override { delete this; }
	ProtocolGame* getProtocolGame() override { return this; }

	bool canSend() const { return true; }
	// The empty client message 0xEA that tells the server of a click far from the player.
	void sendAutoWalkNotice();
};
