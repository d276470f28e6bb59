#include "net/Connection.h"

#include "net/Protocol.h"

Connection::Connection(const std::string& host, std::uint16_t port, const std::string& proxy,
	const std::string& proxyAuth, Protocol* protocol) :
	m_host(host), m_proxy(proxy), m_proxyAuth(proxyAuth), m_protocol(protocol), m_port(port)
{
}

Connection::~Connection()
{
	if(m_protocol)
		m_protocol->onClose();
}

void Connection::poll()
{
}
