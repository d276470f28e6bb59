/*
 * Answers HTTP requests from a table of replies on a thread of its own. The constructor returns
 * only once that thread is about to wait for connections, and the destructor sets a flag the
 * thread checks between its short waits, then joins it.
 */
#include "support/WebSite.h"

#include <utility>

namespace
{
const std::uint32_t POLL_MS = 50;

const std::string NOT_FOUND = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

std::string httpOk(const std::string& body)
{
	return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
		body;
}

WebSite::WebSite(std::map<std::string, Reply> replies) : m_replies(std::move(replies))
{
	m_thread = std::thread([this] { serve(); });
	// A thread that is starting allocates: a process forked meanwhile could wait for ever on the
	// allocator's lock. From its first wait for a connection on, it does not.
	while(!m_waiting)
		std::this_thread::yield();
}

WebSite::~WebSite()
{
	m_stopping = true;
	m_thread.join();
}

std::string WebSite::address() const
{
	return "http://127.0.0.1:" + std::to_string(m_server.getPort());
}

void WebSite::serve()
{
	const std::uint64_t deadline = steadyMilliseconds() + ScriptedServer::LIFETIME_MS;
	m_waiting = true;
	while(!m_stopping && steadyMilliseconds() < deadline)
	{
		if(!m_server.acceptClient(POLL_MS))
			continue;
		std::string head;
		// Each wait asks for one byte more than is held, so the head is looked at again as it
		// grows, until its blank line comes, the client closes or a wait fails.
		while(head.find("\r\n\r\n") == std::string::npos && !m_server.clientClosed() &&
			m_server.waitReceived(m_server.received().size() + 1))
			head.assign(m_server.received().begin(), m_server.received().end());
		// "GET /a HTTP/1.1" gives "/a". Without a space, npos + 1 is 0 and the whole text is
		// looked up.
		const size_t start = head.find(' ') + 1;
		const auto found = m_replies.find(head.substr(start, head.find(' ', start) - start));
		const Reply reply = found == m_replies.end() ? Reply{NOT_FOUND} : found->second;
		if(!m_server.write(std::vector<std::uint8_t>(reply.m_bytes.begin(), reply.m_bytes.end())))
			continue;
		// Waits in slices of POLL_MS, so that a held connection does not keep the destructor
		// waiting.
		while(reply.m_holds && !m_stopping && !m_server.clientClosed() && steadyMilliseconds() < deadline)
			m_server.waitReceived(m_server.received().size() + 1, POLL_MS);
	}
	m_server.closeClient();
}
