#pragma once

#include "net/Protocol.h"

// The login-server protocol, as far as the engine creates it yet.
class ProtocolLogin : public Protocol
{
public:
	void onClose() override { delete this; }
};
