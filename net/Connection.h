#pragma once

#include "net/NetworkMessage.h"

#include <cstdint>
#include <curl/curl.h>
#include <string>
#include <vector>

class Protocol;

// The one TCP connection to a login or game server: non-blocking, advanced only by poll, which the
// main loop calls once per frame. libcurl connects in connect-only mode; then raw bytes move with
// curl_easy_recv and curl_easy_send, cut into packets by their u16 length prefix and handed to the
// protocol. Every failure reaches the protocol once as a code:
//   0 host not resolved (or not a valid host), 1 connect step failed, 2 other connect failure (no
//   route to the host, among others), 3 refused, 4 timed out, 5 receive failed or peer closed,
//   6 send failed, 7 bad packet.
//
// Lifetime: the engine creates a connection and deletes it with Connection::destroy, which is safe
// from inside the connection's own poll (a protocol callback that closes or replaces the
// connection): the connection then closes at once and frees itself when its poll returns.
class Connection
{
public:
	enum State : std::uint32_t
	{
		STATE_NEW = 0,
		STATE_CONNECTING = 1,
		STATE_CONNECTED = 2,
		STATE_SEND_FAILED = 3,
		STATE_CLOSED = 4,
		STATE_FAILED = 5
	};

	enum ErrorCode : std::int32_t
	{
		ERROR_RESOLVE = 0,
		ERROR_CONNECT = 1,
		ERROR_CONNECT_FAILED = 2,
		ERROR_REFUSED = 3,
		ERROR_TIMEOUT = 4,
		ERROR_RECEIVE = 5,
		ERROR_SEND = 6,
		ERROR_PROTOCOL = 7
	};

	// Nothing happens on the network until the first poll. The protocol is served until the close.
	Connection(const std::string& host, std::uint16_t port, const std::string& proxy, const std::string& proxyAuth,
		Protocol* protocol);
	~Connection();
	Connection(const Connection&) = delete;
	Connection& operator=(const Connection&) = delete;

	// Deletes the connection now, or, while it is inside its own poll, closes it now and deletes it
	// when the poll returns.
	static void destroy(Connection* connection);

	// The per-frame step: connect, send what the socket did not take before, then read and hand over
	// the complete packets. Nothing in it waits: a name lookup or a connect runs on libcurl's side and
	// is only looked at, and one not done within CONNECT_TIMEOUT_MS of the first poll fails as timed
	// out then, on the connection's clock. Once a packet has been handled after the read budget, the
	// rest stays in the socket for the next frame, so a server that keeps the socket full cannot hold
	// up the frame; nothing is dropped. The budget is
	// half of the time since the previous poll began, within READ_BUDGET_MINIMUM_MS and
	// READ_BUDGET_MAXIMUM_MS: reading keeps its share of the time whether frames are drawn 60 times
	// a second or a minimised window sleeps between them.
	void poll();
	// Sends the message's bytes from offset 0 to its length; only while connected. Bytes the socket
	// does not take now are kept, behind any kept before, and sent by later polls as the socket takes
	// them. Bytes kept while the socket takes none of them for SEND_WAIT_MS fail the connection (as a
	// send that fails does, reported on the next poll).
	void send(const NetworkMessage& message);

	// Bytes sent that the socket has not taken yet.
	std::size_t getUnsentBytes() const { return m_unsent.size() - m_unsentFrom; }
	// Null once the connection has closed.
	Protocol* getProtocol() const;
	const std::string& getHost() const { return m_host; }
	bool hasProxy() const { return !m_proxy.empty(); }
	std::uint16_t getPort() const { return m_port; }
	std::uint32_t getState() const { return m_state; }
	// Tells this connection from every other of the run, also from a later one that the allocator
	// puts at the same address.
	std::uint64_t getSerial() const { return m_serial; }

	// Milliseconds of a steady clock, which the read budget and the connection's limits are measured with.
	using Clock = std::uint64_t (*)();
	// A steady clock by default; a test may run the polls on a clock of its own.
	void setClock(Clock clock) { m_clock = clock; }

	static constexpr std::uint32_t CONNECT_TIMEOUT_MS = 60000;
	static constexpr std::uint32_t SEND_WAIT_MS = 5000;
	// A time rather than a packet count: one packet may take microseconds or tens of milliseconds,
	// and the frame is what must go on. At least half of a 60 Hz frame; at most so much that one
	// long stall is not followed by a read as long.
	static constexpr std::uint32_t READ_BUDGET_MINIMUM_MS = 8;
	static constexpr std::uint32_t READ_BUDGET_MAXIMUM_MS = 100;

private:
	void setUp();
	void runConnect();
	// The time until which the poll that begins now may read.
	std::uint64_t readDeadline(std::uint64_t now);
	void readPackets(std::uint64_t deadline);
	// Bytes received now (0 when none are waiting), or -1 when the peer closed or receiving failed.
	std::int32_t receive(std::uint32_t count);
	// Hands the socket as much of the kept bytes as it takes now.
	void sendKept();
	// The connect ended as libcurl's "could not connect": refused, or failed for another reason.
	void failToConnect();
	// With the system's error number where it says more than the code's text.
	void fail(std::int32_t code, int systemError = 0);
	void close();
	void releaseProtocol();

	Protocol* m_protocol;
	NetworkMessage m_message;
	// Bytes to send from m_unsentFrom on; the socket took those before it.
	std::vector<std::uint8_t> m_unsent;
	std::size_t m_unsentFrom = 0;
	// When the socket last took bytes, or when bytes began to wait.
	std::uint64_t m_lastSendProgress = 0;
	std::uint64_t m_connectDeadline = 0;
	CURLM* m_multiHandle = nullptr;
	CURL* m_easyHandle = nullptr;
	std::string m_host;
	std::string m_proxy;
	std::string m_proxyAuth;
	std::uint32_t m_readPhase = 0;
	std::uint32_t m_state = STATE_NEW;
	std::uint32_t m_pendingBytes = 0;
	Clock m_clock;
	std::uint64_t m_lastPoll = 0;
	bool m_polledBefore = false;
	bool m_polling = false;
	bool m_destroyPending = false;
	std::uint16_t m_port;
	std::uint64_t m_serial;
};
