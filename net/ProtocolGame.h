#pragma once

#include "net/Protocol.h"

// The game-server protocol, as far as the engine creates it yet.
class ProtocolGame : public Protocol
{
public:
	void onClose() override { delete this; }
	ProtocolGame* getProtocolGame() override { return this; }
};
