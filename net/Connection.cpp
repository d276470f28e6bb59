#include "net/Connection.h"

#include "foundation/DebugLog.h"
#include "foundation/HostName.h"
#include "foundation/SecretWipe.h"
#include "net/CurlHandle.h"
#include "net/Protocol.h"
#include "net/ProtocolNotices.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace
{
const std::size_t SEND_CHUNK = 1000;
std::uint64_t g_lastSerial = 0;

std::uint64_t steadyMilliseconds()
{
	return std::uint64_t(
		std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
			.count());
}
}

Connection::Connection(const std::string& host, std::uint16_t port, const std::string& proxy,
	const std::string& proxyAuth, Protocol* protocol) :
	m_protocol(protocol), m_host(host), m_proxy(proxy), m_proxyAuth(proxyAuth), m_clock(steadyMilliseconds),
	m_port(port), m_serial(++g_lastSerial)
{
}

Connection::~Connection()
{
	m_polling = false;
	close();
	// The credentials leave no copy behind in freed memory.
	wipeSecret(m_proxyAuth);
}

void Connection::destroy(Connection* connection)
{
	if(!connection)
		return;
	if(!connection->m_polling)
	{
		delete connection;
		return;
	}
	connection->close();
	connection->m_destroyPending = true;
}

void Connection::poll()
{
	m_polling = true;
	const std::uint64_t deadline = readDeadline(m_clock());
	if(m_state == STATE_NEW)
		setUp();
	if(m_state == STATE_CONNECTING)
		runConnect();
	if(m_state == STATE_CONNECTED && m_unsentFrom < m_unsent.size())
	{
		sendKept();
		if(m_unsentFrom < m_unsent.size() && m_clock() - m_lastSendProgress >= SEND_WAIT_MS)
			m_state = STATE_SEND_FAILED;
	}
	if(m_state == STATE_SEND_FAILED)
		fail(ERROR_SEND);
	if(m_state == STATE_CONNECTED)
		readPackets(deadline);
	// Still marked as polling: the protocol's onClose may itself destroy this connection.
	if(m_protocol && m_protocol->isClosed())
		releaseProtocol();
	m_polling = false;
	if(m_destroyPending)
		delete this;
}

Protocol* Connection::getProtocol() const
{
	return m_protocol && !m_protocol->isClosed() ? m_protocol : nullptr;
}

void Connection::setUp()
{
	m_multiHandle = curl_multi_init();
	m_easyHandle = newCurlHandle("http");
	if(!m_multiHandle || !m_easyHandle)
	{
		fail(ERROR_CONNECT);
		return;
	}
	// The URL is built here from a checked host, so nothing in the host can choose a scheme, a user
	// or a path; the port travels apart.
	const std::string host = urlHost(m_host);
	if(host.empty())
	{
		fail(ERROR_RESOLVE);
		return;
	}
	// Port 0 names no server; the library would take it for the scheme's default port.
	if(m_port == 0)
	{
		fail(ERROR_CONNECT);
		return;
	}
	const std::string url = "http://" + host;
	curl_easy_setopt(m_easyHandle, CURLOPT_URL, url.c_str());
	curl_easy_setopt(m_easyHandle, CURLOPT_PORT, long(m_port));
	curl_easy_setopt(m_easyHandle, CURLOPT_PROXY, m_proxy.c_str());
	if(!m_proxy.empty())
	{
		// An HTTP proxy must carry the raw stream through CONNECT rather than take it as a request.
		curl_easy_setopt(m_easyHandle, CURLOPT_HTTPPROXYTUNNEL, 1L);
		// The credentials as the player typed them, in the UTF-8 the proxy reads.
		if(!m_proxyAuth.empty())
			curl_easy_setopt(m_easyHandle, CURLOPT_PROXYUSERPWD, m_proxyAuth.c_str());
	}
	curl_easy_setopt(m_easyHandle, CURLOPT_FRESH_CONNECT, 1L);
	curl_easy_setopt(m_easyHandle, CURLOPT_CONNECT_ONLY, 1L);
	// No TCP Fast Open: with it a server that speaks first may wait for ever, and a refused
	// connect would surface only at the first send.
	curl_easy_setopt(m_easyHandle, CURLOPT_TCP_NODELAY, 1L);
	if(curl_multi_add_handle(m_multiHandle, m_easyHandle) != CURLM_OK)
	{
		fail(ERROR_CONNECT);
		return;
	}
	m_state = STATE_CONNECTING;
	m_connectDeadline = m_clock() + CONNECT_TIMEOUT_MS;
}

void Connection::runConnect()
{
	int running = 0;
	if(curl_multi_perform(m_multiHandle, &running) != CURLM_OK)
	{
		fail(ERROR_CONNECT);
		return;
	}
	if(running)
	{
		// libcurl's own time-out would be noticed only once its resolver thread answers, which may be
		// long after the limit: the frame keeps the limit itself.
		if(m_clock() >= m_connectDeadline)
			fail(ERROR_TIMEOUT);
		return;
	}
	int queued = 0;
	CURLMsg* message = curl_multi_info_read(m_multiHandle, &queued);
	if(!message || message->msg != CURLMSG_DONE)
		return;
	switch(message->data.result)
	{
		case CURLE_OK:
			break;
		case CURLE_COULDNT_RESOLVE_HOST:
			fail(ERROR_RESOLVE);
			return;
		case CURLE_COULDNT_CONNECT:
			failToConnect();
			return;
		case CURLE_OPERATION_TIMEDOUT:
			fail(ERROR_TIMEOUT);
			return;
		default:
			fail(ERROR_CONNECT_FAILED);
			return;
	}
	m_state = STATE_CONNECTED;
	m_readPhase = 0;
	m_pendingBytes = 2;
	m_message.clear();
	if(m_protocol)
		m_protocol->onConnect();
}

std::uint64_t Connection::readDeadline(std::uint64_t now)
{
	std::uint64_t budget = READ_BUDGET_MINIMUM_MS;
	if(m_polledBefore)
		budget = std::clamp<std::uint64_t>((now - m_lastPoll) / 2, READ_BUDGET_MINIMUM_MS, READ_BUDGET_MAXIMUM_MS);
	m_lastPoll = now;
	m_polledBefore = true;
	return now + budget;
}

void Connection::readPackets(std::uint64_t deadline)
{
	while(m_state == STATE_CONNECTED)
	{
		const std::int32_t received = receive(m_pendingBytes);
		if(received < 0)
		{
			fail(ERROR_RECEIVE);
			return;
		}
		if(received == 0)
			return;
		m_pendingBytes -= std::uint32_t(received);
		if(m_pendingBytes > 0)
		{
			if(m_readPhase == 0)
				return;
			continue;
		}
		if(m_readPhase == 0)
		{
			m_message.setOffset(0);
			const std::uint16_t length = m_message.getU16();
			// The prefix and the packet must fit the body together.
			if(length == 0 || length > NetworkMessage::BODY_SIZE - 2)
			{
				fail(ERROR_PROTOCOL);
				return;
			}
			m_pendingBytes = length;
			m_readPhase = 1;
			continue;
		}
		m_message.setOffset(2);
		if(m_protocol && !m_protocol->onRecv(m_message))
		{
			if(m_state == STATE_CONNECTED)
				fail(ERROR_PROTOCOL);
			return;
		}
		m_pendingBytes = 2;
		m_message.clear();
		m_readPhase = 0;
		if(m_clock() >= deadline)
			return;
	}
}

std::int32_t Connection::receive(std::uint32_t count)
{
	std::uint32_t total = 0;
	while(count > 0)
	{
		std::size_t received = 0;
		const CURLcode result = curl_easy_recv(m_easyHandle, m_message.getCurrentBuffer() + total, count, &received);
		if(result == CURLE_AGAIN)
			break;
		if(result != CURLE_OK || received == 0)
			return -1;
		total += std::uint32_t(received);
		count -= std::uint32_t(received);
	}
	m_message.setOffset(m_message.getOffset() + total);
	m_message.setLength(m_message.getLength() + total);
	return std::int32_t(total);
}

void Connection::send(const NetworkMessage& message)
{
	if(m_state != STATE_CONNECTED || message.getLength() == 0)
		return;
	// The stall is timed from when bytes begin to wait, not from the last send long ago.
	if(m_unsentFrom == m_unsent.size())
		m_lastSendProgress = m_clock();
	// What the socket took goes once it is at least as much as what waits, so that a socket taking
	// a little at a time does not have the waiting bytes moved at every send.
	if(m_unsentFrom >= m_unsent.size() - m_unsentFrom)
	{
		m_unsent.erase(m_unsent.begin(), m_unsent.begin() + std::ptrdiff_t(m_unsentFrom));
		m_unsentFrom = 0;
	}
	m_unsent.insert(m_unsent.end(), message.getBuffer(), message.getBuffer() + message.getLength());
	sendKept();
}

void Connection::sendKept()
{
	while(m_unsentFrom < m_unsent.size())
	{
		std::size_t accepted = 0;
		const CURLcode result = curl_easy_send(m_easyHandle, m_unsent.data() + m_unsentFrom,
			std::min(m_unsent.size() - m_unsentFrom, SEND_CHUNK), &accepted);
		if(result == CURLE_AGAIN)
			return;
		if(result != CURLE_OK)
		{
			m_state = STATE_SEND_FAILED;
			return;
		}
		m_unsentFrom += accepted;
		m_lastSendProgress = m_clock();
	}
}

void Connection::failToConnect()
{
	// libcurl has one result for every connect the system turned down, but only a refusal says that
	// no server listens there: no route to the host or an unreachable network sends nobody looking
	// for a server that is down. Those are a failed connect, and the log gives the system's words.
	long systemError = 0;
	curl_easy_getinfo(m_easyHandle, CURLINFO_OS_ERRNO, &systemError);
	if(systemError == ECONNREFUSED)
		fail(ERROR_REFUSED);
	else
		fail(ERROR_CONNECT_FAILED, int(systemError));
}

void Connection::fail(std::int32_t code, int systemError)
{
	// The box names only the kind of server; whoever set up the deployment needs the address that
	// could not be reached. A server closing an established connection is no such news. Through a
	// proxy the client connects to the proxy alone, and what failed may be the proxy: the line says
	// so, so that a refusing proxy is not taken for a server that is down.
	const char* text = connectionErrorText(code);
	if(text && (m_state == STATE_NEW || m_state == STATE_CONNECTING))
	{
		const std::string host = urlHost(m_host);
		DebugLog::addLogLineAndPrint(DEBUG_LOG_WARNING, "[Connection] " + (host.empty() ? m_host : host) + ":" +
			std::to_string(m_port) + (m_proxy.empty() ? "" : " through the proxy") + ": " + text +
			(systemError != 0 ? " (" + std::string(std::strerror(systemError)) + ")" : std::string()));
	}
	if(m_protocol && !m_protocol->isClosed())
		m_protocol->onConnectionError(code);
	close();
	m_state = STATE_FAILED;
}

void Connection::close()
{
	if(m_easyHandle)
	{
		if(m_multiHandle)
			curl_multi_remove_handle(m_multiHandle, m_easyHandle);
		curl_easy_cleanup(m_easyHandle);
		m_easyHandle = nullptr;
	}
	if(m_multiHandle)
	{
		curl_multi_cleanup(m_multiHandle);
		m_multiHandle = nullptr;
	}
	m_state = STATE_CLOSED;
	if(!m_protocol)
		return;
	m_protocol->markClosed();
	// A protocol whose own code may be on the stack is let go only when the poll unwinds.
	if(!m_polling)
		releaseProtocol();
}

void Connection::releaseProtocol()
{
	Protocol* protocol = m_protocol;
	m_protocol = nullptr;
	protocol->onClose();
}
