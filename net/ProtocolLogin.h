#pragma once

#include "net/NetworkMessage.h"
#include "net/Protocol.h"

// The login-server protocol, as far as the engine creates it yet: it reads nothing of a reply.
class ProtocolLogin : public Protocol
{
public:
	void parseMessage(NetworkMessage& message) override { message.setOffset(message.getLength()); }
	void onConnect() override {}
	void onConnectionError(std::int32_t) override {}
	void onClose() override { delete this; }
};
