#pragma once

class ProtocolGame;

// What a connection serves: the login or the game protocol. A protocol deletes itself in onClose,
// which its connection calls when it closes.
class Protocol
{
public:
	virtual ~Protocol() = default;
	virtual void onClose() = 0;
	virtual ProtocolGame* getProtocolGame() { return nullptr; }
};
