#pragma once

#include "support/Patience.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/socket.h>
#include <vector>

// A peer that tests script byte by byte from their own thread: it listens on 127.0.0.1 (or the IPv4
// or IPv6 address given, as "::1") on a free port, takes one client at a time, writes exactly what the test asks when it asks, and
// records everything the client sent. It never runs by itself, so the test decides the timing
// between its writes and the client's polls. Every wait is bounded, and it neither records nor
// writes more than TRAFFIC_LIMIT bytes in its life; past its deadline every operation fails.
class ScriptedServer
{
public:
	static constexpr std::size_t TRAFFIC_LIMIT = 64u << 20;
	static constexpr std::uint32_t WAIT_MS = PATIENCE_MS;
	static constexpr std::uint32_t LIFETIME_MS = 5 * PATIENCE_MS;

	explicit ScriptedServer(const std::string& address = "127.0.0.1");
	~ScriptedServer();
	ScriptedServer(const ScriptedServer&) = delete;
	ScriptedServer& operator=(const ScriptedServer&) = delete;

	std::uint16_t getPort() const { return m_port; }

	// A small receive buffer for the next client, so that a server that stops reading pushes back
	// on the sender quickly.
	void setReceiveBufferSize(int bytes) { m_receiveBufferSize = bytes; }
	// Takes the next client, closing the current one; false when none came in time.
	bool acceptClient(std::uint32_t timeoutMs = WAIT_MS);
	// Closes the client's socket; the client sees the peer close.
	void closeClient();
	// Writes all bytes now; false when the client is gone or does not take them in time.
	bool write(const std::vector<std::uint8_t>& bytes);
	// Waits until everything written is in the client's socket, for its next read to find; false when
	// there is no client or it does not take the bytes in time.
	bool waitDelivered(std::uint32_t timeoutMs = WAIT_MS);

	// Moves whatever the client has sent so far into the record, without waiting.
	void drain();
	// Waits until the record holds at least total bytes; false at the time-out.
	bool waitReceived(std::size_t total, std::uint32_t timeoutMs = WAIT_MS);
	const std::vector<std::uint8_t>& received() const { return m_received; }
	// True once the client has closed its end (seen by drain).
	bool clientClosed() const { return m_clientClosed; }

private:
	bool expired() const;

	int m_listener = -1;
	int m_client = -1;
	int m_receiveBufferSize = 0;
	std::uint16_t m_port = 0;
	std::uint64_t m_deadline = 0;
	std::size_t m_written = 0;
	bool m_clientClosed = false;
	std::vector<std::uint8_t> m_received;
};

// An IPv4 address of this machine outside the loopback, of an interface that is up; empty when there
// is none. A listener there stands for another machine: the client cannot tell it from one.
std::string otherAddressOfThisMachine();

// The socket address of an IPv4 or IPv6 address given as text, and the port; its size, or 0 when the
// text is no address.
socklen_t socketAddress(const std::string& address, std::uint16_t port, sockaddr_storage& result);

// Milliseconds of a steady clock.
std::uint64_t steadyMilliseconds();
