#pragma once

#include <cstdint>

class NetworkMessage;
class ProtocolGame;
struct z_stream_s;

// The base of the login and game protocols: the framing both share. A packet is a u16 length, then
// by checksum mode nothing (0), the Adler-32 of everything after it (1), a sequence word (2, bit 31
// marking a raw-deflate payload in received packets) or, while a game connection awaits the
// server's challenge, any word followed by a u16 that must be 6 (3); with XTEA on, the rest is
// encrypted: a u16 inner length, the payload and zero padding to whole 8-byte blocks.
//
// Ownership: the connection that serves a protocol calls onClose exactly once when it closes, and
// every onClose ends by deleting its own object. The connection never deletes a protocol itself.
class Protocol
{
public:
	enum ChecksumMode : std::uint8_t
	{
		CHECKSUM_NONE = 0,
		CHECKSUM_ADLER32 = 1,
		CHECKSUM_SEQUENCE = 2,
		CHECKSUM_CHALLENGE = 3
	};

	Protocol() = default;
	virtual ~Protocol();
	Protocol(const Protocol&) = delete;
	Protocol& operator=(const Protocol&) = delete;

	virtual const ProtocolGame* getProtocolGameConst() const { return nullptr; }
	virtual ProtocolGame* getProtocolGame() { return nullptr; }
	// Reads the messages of one received payload, one after another.
	virtual void parseMessages(NetworkMessage& message);
	// Reads one message of a received payload.
	virtual void parseMessage(NetworkMessage& message) = 0;
	virtual void onConnect() = 0;
	// A code 0 to 7 of the connection; the close follows.
	virtual void onConnectionError(std::int32_t code) = 0;
	virtual void onClose() = 0;

	// Unframes a complete packet in place (position 2, behind the length prefix) and parses each
	// message in it. False rejects the packet, and the connection fails with code 7.
	bool onRecv(NetworkMessage& message);
	// Frames a message built with getHeaderSize and sends it on g_connection. False when nothing
	// was sent.
	bool send(NetworkMessage& message);
	std::uint16_t getHeaderSize() const;

	void setChecksumMode(std::uint8_t mode) { m_checksumMode = mode; }
	void enableXtea(bool enabled) { m_xteaEnabled = enabled; }
	void setXteaKey(const std::uint32_t key[4]);

	// Set by the connection when it closes: from then on nothing is parsed or sent, even while
	// the protocol's own code is still on the stack.
	void markClosed() { m_closed = true; }
	bool isClosed() const { return m_closed; }

	static std::uint32_t getClientVersion();
	static std::uint8_t getClientType() { return 106; }
	static std::uint16_t getDataFileVersion(std::uint32_t clientVersion);

protected:
	std::uint32_t m_sendSequence = 0;
	std::uint32_t m_receiveSequence = 0;

private:
	bool unframe(NetworkMessage& message);
	bool inflatePayload(NetworkMessage& message);

	z_stream_s* m_inflateStream = nullptr;
	std::uint32_t m_xteaKey[4] = {};
	std::uint8_t m_checksumMode = CHECKSUM_NONE;
	bool m_xteaEnabled = false;
	bool m_closed = false;
};
