#pragma once

#include <cstdint>
#include <string>

class Protocol;

// A TCP connection to a login or game server, as far as the engine drives it yet. It owns its
// protocol from construction; deleting the connection closes it, and the protocol deletes itself.
// Nothing is connected before the first poll.
class Connection
{
public:
	Connection(const std::string& host, std::uint16_t port, const std::string& proxy, const std::string& proxyAuth,
		Protocol* protocol);
	~Connection();
	Connection(const Connection&) = delete;
	Connection& operator=(const Connection&) = delete;

	// The per-frame step: connect, read packets, hand them to the protocol.
	void poll();

	Protocol* getProtocol() const { return m_protocol; }
	const std::string& getHost() const { return m_host; }
	std::uint16_t getPort() const { return m_port; }

private:
	std::string m_host;
	std::string m_proxy;
	std::string m_proxyAuth;
	Protocol* m_protocol;
	std::uint16_t m_port;
};
