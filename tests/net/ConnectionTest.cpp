#include "NetFixture.h"

#include "engine/Globals.h"
#include "net/ProtocolNotices.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// A packet of framing mode 0: the u16 length and the body.
Bytes packet(const Bytes& body)
{
	Bytes bytes;
	appendU16(bytes, std::uint16_t(body.size()));
	bytes.insert(bytes.end(), body.begin(), body.end());
	return bytes;
}

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to)
{
	return Bytes(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(to));
}

// What the system says to a connect to the address (an IPv4 or IPv6 address as text) and port:
// 0 when it connected, the error number when it failed, -1 when it gave no answer within the wait.
int systemConnectError(const char* address, std::uint16_t port, int waitMs)
{
	sockaddr_storage target;
	const socklen_t size = socketAddress(address, port, target);
	if(size == 0)
		return EINVAL;
	const int socket = ::socket(target.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
	if(socket < 0)
		return errno;
	int error = 0;
	if(connect(socket, reinterpret_cast<const sockaddr*>(&target), size) != 0)
	{
		error = errno;
		if(error == EINPROGRESS)
		{
			pollfd descriptor = {socket, POLLOUT, 0};
			error = -1;
			socklen_t length = sizeof(error);
			if(::poll(&descriptor, 1, waitMs) > 0)
				getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length);
		}
	}
	::close(socket);
	return error;
}

// A clock that moves only when the test moves it.
std::uint64_t g_testClock = 0;
std::uint64_t testClock()
{
	return g_testClock;
}
}

class ConnectionTest : public NetFixture
{
};

// The connection's clock stands still, so that each poll reads for its least time whatever the machine
// makes the reads cost: two packets that came together are parsed in one poll.
TEST_F(ConnectionTest, PacketsAreAssembledAcrossPollsAndEveryCompletePacketIsParsedAtOnce)
{
	connectToServer();
	g_testClock = 1000;
	g_connection->setClock(testClock);
	ASSERT_TRUE(establish());
	EXPECT_EQ(m_record.m_connects, 1);

	const Bytes first = packet({3, 'a', 'b', 'c', 2, 'd', 'e'});
	for(std::size_t i = 0; i < 2; ++i)
	{
		ASSERT_TRUE(m_server.write(slice(first, i, i + 1)));
		settleAndPoll();
	}
	const std::size_t cuts[] = {2, 4, 6, first.size()};
	for(std::size_t piece = 0; piece < 3; ++piece)
	{
		EXPECT_TRUE(m_record.m_messages.empty());
		ASSERT_TRUE(m_server.write(slice(first, cuts[piece], cuts[piece + 1])));
		settleAndPoll();
	}
	ASSERT_EQ(m_record.m_messages.size(), 2u);

	Bytes two = packet({1, 'x'});
	const Bytes second = packet({1, 'y'});
	two.insert(two.end(), second.begin(), second.end());
	ASSERT_TRUE(m_server.write(two));
	settleAndPoll();
	ASSERT_EQ(m_record.m_messages.size(), 4u);
	EXPECT_EQ(m_record.m_messages[0], Bytes({'a', 'b', 'c'}));
	EXPECT_EQ(m_record.m_messages[1], Bytes({'d', 'e'}));
	EXPECT_EQ(m_record.m_messages[2], Bytes({'x'}));
	EXPECT_EQ(m_record.m_messages[3], Bytes({'y'}));
	EXPECT_TRUE(m_record.m_errors.empty());
	EXPECT_EQ(state(), Connection::STATE_CONNECTED);
}

TEST_F(ConnectionTest, TheLargestPacketIsTakenAndAnyLongerOrEmptyOneIsAProtocolError)
{
	connectToServer();
	ASSERT_TRUE(establish());
	Bytes largest = packet(Bytes(65534, 0x11));
	largest[2] = 0; // one message taking the whole packet
	ASSERT_TRUE(m_server.write(largest));
	ASSERT_TRUE(pollUntil([this] { return !m_record.m_messages.empty(); }));
	EXPECT_EQ(m_record.m_messages[0].size(), 65533u);
	EXPECT_EQ(state(), Connection::STATE_CONNECTED);

	for(std::uint16_t length : {std::uint16_t(0), std::uint16_t(65535)})
	{
		connectToServer();
		ASSERT_TRUE(establish());
		Bytes prefix;
		appendU16(prefix, length);
		ASSERT_TRUE(m_server.write(prefix));
		ASSERT_TRUE(pollUntil([this] { return m_record.m_closed; })) << length;
		EXPECT_EQ(m_record.m_errors, std::vector<std::int32_t>{Connection::ERROR_PROTOCOL}) << length;
		EXPECT_EQ(state(), Connection::STATE_FAILED);
		EXPECT_EQ(g_connection->getProtocol(), nullptr);
	}
}

TEST_F(ConnectionTest, ConnectFailuresAndPeerClosesReachTheProtocolAsTheirCodes)
{
	connectToServer();
	ASSERT_TRUE(establish());
	m_server.closeClient();
	ASSERT_TRUE(pollUntil([this] { return m_record.m_closed; }));
	EXPECT_EQ(m_record.m_errors, std::vector<std::int32_t>{Connection::ERROR_RECEIVE});

	// A port nobody listens on: take a free one and give it back.
	std::uint16_t closedPort = 0;
	{
		ScriptedServer gone;
		closedPort = gone.getPort();
	}
	struct Case
	{
		std::string m_host;
		std::uint16_t m_port;
		std::int32_t m_code;
	};
	const Case cases[] = {
		{"127.0.0.1", closedPort, Connection::ERROR_REFUSED},
		{"nowhere.invalid", 7171, Connection::ERROR_RESOLVE},
		// Hosts that would change the meaning of the URL built from them never reach libcurl.
		{"user@127.0.0.1", m_server.getPort(), Connection::ERROR_RESOLVE},
		{"file:///etc/passwd", m_server.getPort(), Connection::ERROR_RESOLVE},
		{"127.0.0.1/path", m_server.getPort(), Connection::ERROR_RESOLVE},
		{"127.0.0.1 ", m_server.getPort(), Connection::ERROR_RESOLVE},
		{"", m_server.getPort(), Connection::ERROR_RESOLVE},
	};
	for(const Case& test : cases)
	{
		connectTo(test.m_host, test.m_port);
		ASSERT_TRUE(pollUntil([this] { return m_record.m_closed; }, 10000)) << test.m_host;
		EXPECT_EQ(m_record.m_errors, std::vector<std::int32_t>{test.m_code}) << test.m_host;
		EXPECT_EQ(m_record.m_connects, 0) << test.m_host;
		EXPECT_EQ(state(), Connection::STATE_FAILED) << test.m_host;
	}
}

// Each way of writing a host reaches the server it names: a name, an IPv4 address, and an IPv6
// address with brackets or without, short or in full. A port that nothing listens on there is
// refused, not rejected as a host.
TEST_F(ConnectionTest, EachFormOfAHostReachesTheServerItNames)
{
	ScriptedServer loopback6("::1");
	struct Case
	{
		const char* m_host;
		ScriptedServer* m_server;
	};
	const Case cases[] = {
		{"localhost", &m_server},
		{"127.0.0.1", &m_server},
		{"::1", &loopback6},
		{"[::1]", &loopback6},
		{"0:0:0:0:0:0:0:1", &loopback6},
		{"[0::1]", &loopback6},
	};
	for(const Case& test : cases)
	{
		if(test.m_server->getPort() == 0)
			GTEST_SKIP() << "this machine has no IPv6 loopback (::1) to listen on";
		connectTo(test.m_host, test.m_server->getPort());
		ASSERT_TRUE(pollUntil([&] { return state() != Connection::STATE_NEW && state() != Connection::STATE_CONNECTING; }))
			<< test.m_host;
		EXPECT_EQ(m_record.m_errors, std::vector<std::int32_t>{}) << test.m_host;
		ASSERT_EQ(state(), Connection::STATE_CONNECTED) << test.m_host;
		EXPECT_TRUE(test.m_server->acceptClient()) << test.m_host;
		test.m_server->closeClient();
	}
	// The IPv4 server's port on the IPv6 loopback.
	for(const char* host : {"::1", "[::1]"})
	{
		connectTo(host, m_server.getPort());
		ASSERT_TRUE(pollUntil([this] { return m_record.m_closed; })) << host;
		EXPECT_EQ(m_record.m_errors, std::vector<std::int32_t>{Connection::ERROR_REFUSED}) << host;
	}
}

// The client tells a connect that failed as the system told it, which a raw connect to the same
// address hears: refused where nothing listens, and a failed connect, not a refusal, where the system
// knows no route to the host or finds its network unreachable (which sends nobody looking for a
// server that is down); the log gives the system's own words. A multicast address is never a TCP
// peer, so the system answers at once that its network is unreachable, whatever the machine's
// routes. The documentation prefix 2001:db8::/32 leads nowhere: depending on the routes the system
// says so at once or after a router has answered, or says nothing within the probe's wait, and
// then that case is skipped.
TEST_F(ConnectionTest, AConnectIsToldAsTheSystemRefusedOrFoundNoRouteForIt)
{
	std::uint16_t closedPort = 0;
	{
		ScriptedServer gone;
		closedPort = gone.getPort();
	}
	struct Case
	{
		const char* m_host;
		const char* m_address;
		std::uint16_t m_port;
	};
	const Case cases[] = {
		{"127.0.0.1", "127.0.0.1", closedPort},
		{"224.0.0.1", "224.0.0.1", 7171},
		{"ff0e::1", "ff0e::1", 7171},
		{"[2001:db8::1]", "2001:db8::1", 7171},
	};
	std::string skipped;
	for(const Case& test : cases)
	{
		const int said = systemConnectError(test.m_address, test.m_port, 5000);
		std::int32_t told = -1;
		if(said == ECONNREFUSED)
			told = Connection::ERROR_REFUSED;
		else if(said == EHOSTUNREACH || said == ENETUNREACH)
			told = Connection::ERROR_CONNECT_FAILED;
		if(told < 0)
		{
			skipped += std::string(" ") + test.m_address + " (" + (said > 0 ? std::strerror(said) : "no answer") + ")";
			continue;
		}
		LogCapture log;
		connectTo(test.m_host, test.m_port);
		ASSERT_TRUE(pollUntil([this] { return m_record.m_closed; })) << test.m_host;
		EXPECT_EQ(m_record.m_errors, std::vector<std::int32_t>{told}) << test.m_host << ": " << std::strerror(said);
		const std::string bracketed = std::strchr(test.m_address, ':') ? std::string("[") + test.m_address + "]" : test.m_address;
		const std::string line = "[Connection] " + bracketed + ":" + std::to_string(test.m_port) + ": " +
			connectionErrorText(told) + (said == ECONNREFUSED ? "" : std::string(" (") + std::strerror(said) + ")");
		EXPECT_EQ(log.getLines(), std::vector<std::string>{line}) << test.m_host;
	}
	if(!skipped.empty())
		GTEST_SKIP() << "the system neither refused nor found no route for:" << skipped;
}

// Through a proxy the client reaches the proxy alone: a proxy that refuses the connect, or one that
// cannot reach the server (its CONNECT answered 502), is told as the code the protocol gets, and the
// log line says that the connect went through the proxy, so that whoever reads it does not go
// looking for a server that is down.
TEST_F(ConnectionTest, AConnectThroughAProxyIsLoggedAsSuch)
{
	std::uint16_t closedPort = 0;
	{
		ScriptedServer gone;
		closedPort = gone.getPort();
	}
	LogCapture refusedLog;
	connectTo("2001:db8::7", 7171, "127.0.0.1:" + std::to_string(closedPort));
	ASSERT_TRUE(pollUntil([this] { return m_record.m_closed; }));
	EXPECT_EQ(m_record.m_errors, std::vector<std::int32_t>{Connection::ERROR_REFUSED});
	EXPECT_EQ(refusedLog.getLines(),
		std::vector<std::string>{"[Connection] [2001:db8::7]:7171 through the proxy: Connection refused."});

	LogCapture gatewayLog;
	connectTo("2001:db8::7", 7171, "127.0.0.1:" + std::to_string(m_server.getPort()));
	ASSERT_TRUE(pollUntil([this] { return m_server.acceptClient(0); }));
	ASSERT_TRUE(pollUntil([this] {
		m_server.drain();
		const std::string head(m_server.received().begin(), m_server.received().end());
		return head.find("\r\n\r\n") != std::string::npos;
	}));
	const std::string head(m_server.received().begin(), m_server.received().end());
	EXPECT_EQ(head.rfind("CONNECT [2001:db8::7]:7171 HTTP/1.1\r\n", 0), 0u) << head;
	const std::string badGateway = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
	ASSERT_TRUE(m_server.write(Bytes(badGateway.begin(), badGateway.end())));
	ASSERT_TRUE(pollUntil([this] { return m_record.m_closed; }));
	EXPECT_EQ(m_record.m_errors, std::vector<std::int32_t>{Connection::ERROR_CONNECT_FAILED});
	EXPECT_EQ(gatewayLog.getLines(),
		std::vector<std::string>{"[Connection] [2001:db8::7]:7171 through the proxy: Connection failed."});
}

TEST_F(ConnectionTest, SendingBeforeTheConnectCompletesSendsNothing)
{
	RecordingProtocol* protocol = connectToServer();
	auto message = std::make_unique<NetworkMessage>(protocol->getHeaderSize());
	message->addU8(0x42);
	EXPECT_TRUE(protocol->send(*message));
	EXPECT_EQ(state(), Connection::STATE_NEW);
	g_connection->poll();
	const std::uint32_t connecting = state();
	EXPECT_TRUE(connecting == Connection::STATE_CONNECTING || connecting == Connection::STATE_CONNECTED);
	ASSERT_TRUE(establish());
	EXPECT_FALSE(m_server.waitReceived(1, 100));
	EXPECT_EQ(state(), Connection::STATE_CONNECTED);
}

TEST_F(ConnectionTest, AServerThatSpeaksFirstIsHeardOnEachNewConnection)
{
	for(int round = 0; round < 2; ++round)
	{
		connectToServer();
		ASSERT_TRUE(establish()) << round;
		ASSERT_TRUE(m_server.write(packet({2, 'h', 'i'})));
		ASSERT_TRUE(pollUntil([this] { return !m_record.m_messages.empty(); })) << round;
		EXPECT_EQ(m_record.m_messages[0], Bytes({'h', 'i'}));
	}
}

TEST_F(ConnectionTest, AProtocolThatClosesItsConnectionFromInsideItsCallbackIsNotUsedAfterwards)
{
	// Under the address sanitizer a use of the deleted protocol or connection fails the test.
	struct Case
	{
		const char* m_name;
		bool m_replace;
	};
	ProtocolRecord replacement;
	for(const Case& test : {Case{"closed", false}, Case{"replaced", true}})
	{
		RecordingProtocol* protocol = connectToServer();
		protocol->m_onMessage = [&](RecordingProtocol&) {
			Connection* connection = g_connection;
			g_connection = nullptr;
			Connection::destroy(connection);
			if(test.m_replace)
				g_connection = new Connection("127.0.0.1", m_server.getPort(), "", "", new RecordingProtocol(replacement));
		};
		ASSERT_TRUE(establish()) << test.m_name;
		Bytes bytes = packet({1, 'a', 1, 'b'});
		const Bytes more = packet({1, 'c'});
		bytes.insert(bytes.end(), more.begin(), more.end());
		ASSERT_TRUE(m_server.write(bytes));
		ASSERT_TRUE(pollUntil([this] { return m_record.m_closed; })) << test.m_name;
		EXPECT_EQ(m_record.m_messages.size(), 1u) << test.m_name;
		EXPECT_TRUE(m_record.m_errors.empty()) << test.m_name;
		EXPECT_EQ(g_connection != nullptr, test.m_replace) << test.m_name;
		if(test.m_replace)
		{
			ASSERT_TRUE(establish());
			EXPECT_EQ(replacement.m_connects, 1);
		}
	}
	TearDown();
	EXPECT_TRUE(replacement.m_closed);
}

// A server that stops reading fills the socket. What the socket does not take waits in the client and
// goes, in order, as the socket takes it again; neither a send nor a poll waits for the socket. Bytes
// of which the socket takes none for the send limit, on the connection's clock, end the connection.
TEST_F(ConnectionTest, BytesTheSocketDoesNotTakeWaitInOrderAndASocketFullPastTheLimitFails)
{
	RecordingProtocol* protocol = connectToServer();
	g_testClock = 1000;
	g_connection->setClock(testClock);
	ASSERT_TRUE(establish());
	const std::uint16_t chunk = 60000;
	std::uint64_t longest = 0;
	const auto timed = [&longest](const std::function<void()>& call) {
		const std::uint64_t start = steadyMilliseconds();
		call();
		longest = std::max(longest, steadyMilliseconds() - start);
	};
	// Until the socket takes no more, and a few messages after.
	std::size_t messages = 0;
	const auto sendAll = [&] {
		messages = 0;
		for(std::size_t after = 0; after < 4 && messages < 2000; ++messages)
		{
			auto message = std::make_unique<NetworkMessage>(protocol->getHeaderSize());
			message->addPaddingBytes(chunk, std::uint8_t(messages));
			timed([&] { protocol->send(*message); });
			after += g_connection->getUnsentBytes() > 0 ? 1 : 0;
		}
	};
	sendAll();
	ASSERT_GT(g_connection->getUnsentBytes(), 0u);
	g_testClock += Connection::SEND_WAIT_MS - 1;
	timed([] { g_connection->poll(); });
	EXPECT_EQ(state(), Connection::STATE_CONNECTED);
	// The server reads again, the test's clock standing still, and frames come as fast as they can.
	std::vector<Bytes> payloads;
	for(const std::uint64_t until = steadyMilliseconds() + PATIENCE_MS;
		payloads.size() < messages && steadyMilliseconds() < until;)
	{
		g_connection->poll();
		for(Bytes& payload : clientPayloads())
			payloads.push_back(std::move(payload));
	}
	ASSERT_EQ(payloads.size(), messages);
	EXPECT_EQ(g_connection->getUnsentBytes(), 0u);
	for(std::size_t index = 0; index < messages; ++index)
		EXPECT_EQ(payloads[index], Bytes(chunk, std::uint8_t(index))) << index;
	EXPECT_TRUE(m_record.m_errors.empty());

	sendAll();
	ASSERT_GT(g_connection->getUnsentBytes(), 0u);
	g_testClock += Connection::SEND_WAIT_MS - 1;
	timed([] { g_connection->poll(); });
	EXPECT_EQ(state(), Connection::STATE_CONNECTED);
	EXPECT_TRUE(m_record.m_errors.empty());
	g_testClock += 1;
	timed([] { g_connection->poll(); });
	EXPECT_EQ(m_record.m_errors, std::vector<std::int32_t>{Connection::ERROR_SEND});
	EXPECT_TRUE(m_record.m_closed);
	// Below the send limit: no call waited for the socket.
	EXPECT_LT(longest, Connection::SEND_WAIT_MS);
}

// The send limit counts from the last bytes the socket took, not from when bytes began to wait: a
// server that reads now and then, slower than the client sends, keeps the connection, which ends
// only once the socket has taken nothing for the whole limit.
TEST_F(ConnectionTest, TheSendLimitCountsFromTheLastBytesTheSocketTook)
{
	RecordingProtocol* protocol = connectToServer();
	g_testClock = 1000;
	g_connection->setClock(testClock);
	ASSERT_TRUE(establish());
	// Far more than the socket holds, even once the server has read what it held.
	for(int message = 0; message < 270; ++message)
	{
		NetworkMessage bytes(protocol->getHeaderSize());
		bytes.addPaddingBytes(60000, 0x55);
		protocol->send(bytes);
	}
	ASSERT_GT(g_connection->getUnsentBytes(), 0u);
	g_testClock += Connection::SEND_WAIT_MS - 1;
	g_connection->poll();
	EXPECT_EQ(state(), Connection::STATE_CONNECTED);
	// The server reads what the socket held; the next poll hands the socket more, and bytes still wait.
	m_server.drain();
	const std::size_t waiting = g_connection->getUnsentBytes();
	g_connection->poll();
	ASSERT_LT(g_connection->getUnsentBytes(), waiting);
	ASSERT_GT(g_connection->getUnsentBytes(), 0u);
	g_testClock += Connection::SEND_WAIT_MS - 1;
	g_connection->poll();
	EXPECT_EQ(state(), Connection::STATE_CONNECTED);
	EXPECT_TRUE(m_record.m_errors.empty());
	g_testClock += 1;
	g_connection->poll();
	EXPECT_EQ(m_record.m_errors, std::vector<std::int32_t>{Connection::ERROR_SEND});
	EXPECT_TRUE(m_record.m_closed);
}

// Each packet costs one millisecond of the test's clock, and far more packets wait in the socket than
// any poll may read. A poll reads for half of the time since the previous one began, at least 8 ms and
// at most 100: a frame that slept (a minimised window) reads longer, and a long stall is not followed
// by a read as long. What a poll leaves stays in the socket, and nothing is lost.
TEST_F(ConnectionTest, APollReadsForHalfTheTimeSinceThePreviousOneAndLeavesTheRestInTheSocket)
{
	RecordingProtocol* protocol = connectToServer();
	g_testClock = 1000;
	g_connection->setClock(testClock);
	ASSERT_TRUE(establish());
	protocol->m_onMessage = [](RecordingProtocol&) { ++g_testClock; };
	const std::uint16_t sent = 400;
	Bytes bytes;
	for(std::uint16_t i = 0; i < sent; ++i)
	{
		Bytes body = {0};
		appendU16(body, i);
		const Bytes framed = packet(body);
		bytes.insert(bytes.end(), framed.begin(), framed.end());
	}
	ASSERT_TRUE(m_server.write(bytes));

	struct Frame
	{
		const char* name;
		std::uint64_t sinceThePoll;
		std::size_t handled;
	};
	const Frame frames[] = {
		{"right after the last poll", 0, 8},
		{"after a minimised window's sleep", 100, (8 + 100) / 2},
		{"after a drawn frame", 16, (54 + 16) / 2},
		{"after a long stall", 2000, 100},
		{"after a short frame", 4, (100 + 4) / 2},
	};
	std::size_t handled = 0;
	for(const Frame& frame : frames)
	{
		g_testClock += frame.sinceThePoll;
		settleAndPoll();
		EXPECT_EQ(m_record.m_messages.size() - handled, frame.handled) << frame.name;
		handled = m_record.m_messages.size();
	}
	ASSERT_TRUE(pollUntil([&] { return m_record.m_messages.size() >= sent; }));
	EXPECT_EQ(m_record.m_messages.size(), std::size_t(sent));
	for(std::uint16_t i = 0; i < m_record.m_messages.size(); ++i)
		EXPECT_EQ(m_record.m_messages[i], Bytes({std::uint8_t(i), std::uint8_t(i >> 8)})) << i;
	EXPECT_TRUE(m_record.m_errors.empty());
}

// The server writes numbered packets from its own thread until the test has run its frames (or its
// traffic limit is reached): each frame must come back while the server is still sending, and once
// it stops, every packet it sent arrives, in order.
TEST_F(ConnectionTest, AServerThatNeverStopsSendingHoldsUpNoFrameAndLosesNoPacket)
{
	// Each packet costs the client a little time, so the server stays ahead and the socket full.
	RecordingProtocol* protocol = connectToServer();
	protocol->m_onMessage = [](RecordingProtocol&) { std::this_thread::sleep_for(std::chrono::microseconds(50)); };
	ASSERT_TRUE(establish());
	const std::uint32_t packetsPerWrite = 16;
	const std::size_t bodySize = 1024;
	std::atomic<bool> stop(false);
	std::atomic<bool> sending(true);
	std::uint32_t written = 0;
	std::thread flood([&] {
		while(!stop)
		{
			Bytes burst;
			for(std::uint32_t i = 0; i < packetsPerWrite; ++i)
			{
				Bytes body = {0};
				appendU32(body, written + i);
				body.resize(bodySize, 0x5A);
				const Bytes framed = packet(body);
				burst.insert(burst.end(), framed.begin(), framed.end());
			}
			if(!m_server.write(burst))
				break;
			written += packetsPerWrite;
		}
		sending = false;
	});

	std::uint32_t next = 0;
	bool inOrder = true;
	const auto takeMessages = [&] {
		for(const Bytes& message : m_record.m_messages)
			inOrder = inOrder && message.size() == bodySize - 1 && readU32(message.data()) == next++;
		m_record.m_messages.clear();
	};
	// Frames go on until a few megabytes have come through, far below the server's traffic limit.
	const std::uint64_t until = steadyMilliseconds() + ScriptedServer::WAIT_MS;
	while(next < 1024 && sending && steadyMilliseconds() < until && state() == Connection::STATE_CONNECTED)
	{
		g_connection->poll();
		takeMessages();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	EXPECT_TRUE(sending) << "a frame waited until the server stopped";
	EXPECT_GE(next, 1024u);
	stop = true;
	protocol->m_onMessage = nullptr;
	// The server's last write may wait for the client to read.
	EXPECT_TRUE(pollUntil([&] {
		takeMessages();
		return !sending;
	}));
	flood.join();
	EXPECT_TRUE(pollUntil(
		[&] {
			takeMessages();
			return next >= written;
		},
		10000));
	EXPECT_EQ(next, written);
	EXPECT_TRUE(inOrder);
	EXPECT_TRUE(m_record.m_errors.empty());
	EXPECT_EQ(state(), Connection::STATE_CONNECTED);
}
