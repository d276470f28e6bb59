/*
 * Plays the remote end of a TCP connection over non-blocking sockets, so that no call can hang on
 * the client. The constructor opens the listener and reads back its port; acceptClient then
 * replaces the one client, and the write, delivery and receive methods work on that client. A
 * failed set-up leaves the listener at -1, which expired() reports just like a passed deadline, so
 * accepting and writing then fail by the same check. The state has no lock, so the calls belong on
 * one thread.
 */
#include "support/ScriptedServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

std::uint64_t steadyMilliseconds()
{
	return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
		std::chrono::steady_clock::now().time_since_epoch())
							 .count());
}

namespace
{
// True also for an error or hang-up, which poll reports unasked, so the caller learns the real
// state from its next socket call. An interrupted poll returns -1 and counts as a time-out.
bool waitFor(int socket, short events, std::uint32_t timeoutMs)
{
	pollfd descriptor = {socket, events, 0};
	return ::poll(&descriptor, 1, int(timeoutMs)) > 0;
}
}

std::string otherAddressOfThisMachine()
{
	ifaddrs* interfaces = nullptr;
	if(getifaddrs(&interfaces) != 0)
		return std::string();
	std::string found;
	for(const ifaddrs* entry = interfaces; entry && found.empty(); entry = entry->ifa_next)
	{
		if(!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP) ||
			(entry->ifa_flags & IFF_LOOPBACK))
			continue;
		char text[INET_ADDRSTRLEN] = {};
		const in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
		if((ntohl(address.s_addr) >> 24) != 127 && inet_ntop(AF_INET, &address, text, sizeof(text)))
			found = text;
	}
	freeifaddrs(interfaces);
	return found;
}

socklen_t socketAddress(const std::string& address, std::uint16_t port, sockaddr_storage& result)
{
	result = {};
	auto* v4 = reinterpret_cast<sockaddr_in*>(&result);
	auto* v6 = reinterpret_cast<sockaddr_in6*>(&result);
	if(inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1)
	{
		v4->sin_family = AF_INET;
		v4->sin_port = htons(port);
		return sizeof(sockaddr_in);
	}
	if(inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1)
	{
		v6->sin6_family = AF_INET6;
		v6->sin6_port = htons(port);
		return sizeof(sockaddr_in6);
	}
	return 0;
}

ScriptedServer::ScriptedServer(const std::string& host) : m_deadline(steadyMilliseconds() + LIFETIME_MS)
{
	sockaddr_storage address;
	// Port 0 lets the kernel choose a free one, which getsockname reads back into the same
	// structure below.
	socklen_t size = socketAddress(host, 0, address);
	if(size == 0)
		return;
	m_listener = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
	if(m_listener < 0)
		return;
	if(bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(m_listener, 4) != 0 ||
		getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
	{
		::close(m_listener);
		m_listener = -1;
		return;
	}
	m_port = ntohs(address.ss_family == AF_INET ? reinterpret_cast<const sockaddr_in&>(address).sin_port
												 : reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
}

ScriptedServer::~ScriptedServer()
{
	closeClient();
	if(m_listener >= 0)
		::close(m_listener);
}

bool ScriptedServer::expired() const
{
	return m_listener < 0 || steadyMilliseconds() > m_deadline;
}

bool ScriptedServer::acceptClient(std::uint32_t timeoutMs)
{
	// The current client goes even when no new one comes. Its record and closed flag stay readable
	// until another client has been accepted.
	closeClient();
	if(expired() || !waitFor(m_listener, POLLIN, timeoutMs))
		return false;
	m_client = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
	if(m_client < 0)
		return false;
	if(m_receiveBufferSize > 0)
		setsockopt(m_client, SOL_SOCKET, SO_RCVBUF, &m_receiveBufferSize, sizeof(m_receiveBufferSize));
	m_clientClosed = false;
	m_received.clear();
	return true;
}

void ScriptedServer::closeClient()
{
	if(m_client >= 0)
		::close(m_client);
	m_client = -1;
}

bool ScriptedServer::write(const std::vector<std::uint8_t>& bytes)
{
	// m_written adds up over all clients, and a write that would pass the limit is refused before
	// any byte goes.
	if(m_client < 0 || expired() || m_written + bytes.size() > TRAFFIC_LIMIT)
		return false;
	std::size_t sent = 0;
	while(sent < bytes.size())
	{
		// Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE and end the
		// test program instead of returning an error.
		const ssize_t result = ::send(m_client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
		if(result > 0)
		{
			sent += std::size_t(result);
			continue;
		}
		// The send buffer is full. Each such wait gets WAIT_MS anew, so the time-out runs from the
		// last progress, not from the start of the write.
		if(result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(m_client, POLLOUT, WAIT_MS))
			continue;
		return false;
	}
	m_written += sent;
	return true;
}

bool ScriptedServer::waitDelivered(std::uint32_t timeoutMs)
{
	// The loopback acknowledges bytes once they are in the receiving socket.
	const std::uint64_t until = steadyMilliseconds() + timeoutMs;
	// SIOCOUTQ counts the sent bytes the other side has not acknowledged yet. A missing client or
	// a failed ioctl ends the loop with false.
	for(int unacknowledged = 0; m_client >= 0 && ioctl(m_client, SIOCOUTQ, &unacknowledged) == 0;)
	{
		if(unacknowledged == 0)
			return true;
		if(steadyMilliseconds() >= until)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return false;
}

void ScriptedServer::drain()
{
	std::uint8_t chunk[65536];
	while(m_client >= 0 && !m_clientClosed && m_received.size() < TRAFFIC_LIMIT)
	{
		const ssize_t result = recv(m_client, chunk, sizeof(chunk), 0);
		if(result > 0)
			m_received.insert(m_received.end(), chunk, chunk + result);
		else if(result == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
			m_clientClosed = true;
		else
			return;
	}
}

bool ScriptedServer::waitReceived(std::size_t total, std::uint32_t timeoutMs)
{
	const std::uint64_t until = steadyMilliseconds() + timeoutMs;
	drain();
	// Only the size decides the result, so bytes that came before the client closed still count.
	// Without a client, poll ignores the descriptor -1 and simply waits the time out.
	while(m_received.size() < total && !m_clientClosed && !expired())
	{
		const std::uint64_t now = steadyMilliseconds();
		if(now >= until)
			return false;
		waitFor(m_client, POLLIN, std::uint32_t(until - now));
		drain();
	}
	return m_received.size() >= total;
}
