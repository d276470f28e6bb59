#pragma once

#include "foundation/UserEvents.h"

#include <cstdint>
#include <cstdio>
#include <curl/curl.h>
#include <string>
#include <vector>

// One transfer of the HTTP manager, from its start until its deferred removal.
struct HttpRequest
{
	GuiEventHandler m_callback = nullptr;
	CURL* m_handle = nullptr;
	// The reply goes to this file when the request named one, else into m_reply. The file is open
	// from the start until the request goes, or until the transfer fails.
	std::FILE* m_file = nullptr;
	std::string m_filePath;
	std::string m_body;
	std::string m_reply;
	std::size_t m_received = 0;
	bool m_success = false;
	std::uint32_t m_id = 0;
	std::uint32_t m_argument = 0;
};

// Asynchronous HTTP transfers without threads, pumped once per frame by the main loop. Each
// request downloads a URL, optionally sending a JSON body with PUT, and reports its end through a
// deferred call (argument, id) that the main loop makes later; the request leaves the list only
// after that call. Only http and https are spoken, certificates are always verified, redirects are
// not followed, and a reply is cut off (the transfer failing) beyond REPLY_LIMIT bytes. A peer that
// does not connect within the connect timeout, or a transfer that has not ended within the transfer
// timeout (a site that accepts and then stalls), fails like any other transfer.
//
// Request ids count from 1 for the whole run; 0 names no request.
class HttpManager
{
public:
	static constexpr std::size_t REPLY_LIMIT = 16u << 20;
	static constexpr long CONNECT_TIMEOUT_MS = 10000;
	static constexpr long TRANSFER_TIMEOUT_MS = 60000;

	HttpManager() = default;
	~HttpManager();
	HttpManager(const HttpManager&) = delete;
	HttpManager& operator=(const HttpManager&) = delete;

	// An empty file path keeps the reply in memory (takeReply). Else the reply goes to a file of the
	// request's own, owner-only, in the path's folder: one without a name where the file system can
	// make one, else at the path. It is read through the request (readReplyFile), never by its name,
	// and goes with the request, or at once when the transfer fails.
	std::uint32_t startRequest(const std::string& url, const std::string& filePath, const std::string& body,
		GuiEventHandler callback, std::uint32_t argument);
	// The per-frame step of every running transfer.
	void pumpRequests();
	HttpRequest* findRequest(std::uint32_t id);
	// A running transfer is stopped first, with or without abort, and the part of its reply in a file
	// goes with it; unknown ids are ignored.
	void removeRequest(std::uint32_t id, bool abort);
	// Moves the in-memory reply out of the request (empty when there is none).
	std::string takeReply(std::uint32_t id);
	// Reads the reply file of a transfer that ended whole. False for an unknown request, one still
	// running or failed, or a reply larger than maximumSize; `bytes` is empty then.
	bool readReplyFile(std::uint32_t id, std::size_t maximumSize, std::string& bytes);
	// Trusts this authority's certificates (a PEM file) instead of the system's store in later
	// requests, for peers with an authority of their own such as test servers; empty restores the
	// system's store. Verification itself is always on.
	void setCertificateAuthority(const std::string& path) { m_certificateAuthority = path; }
	// The time limits of later requests, in milliseconds; tests shorten them.
	void setTimeouts(long connectMs, long transferMs)
	{
		m_connectTimeoutMs = connectMs;
		m_transferTimeoutMs = transferMs;
	}
	// Stops every transfer and frees libcurl's handles; part of the shut-down, before libcurl's own.
	void shutdown();

private:
	void startHandles();
	void onTransferDone(CURL* handle, CURLcode result);
	void endRequest(HttpRequest& request);

	std::vector<HttpRequest*> m_requests;
	std::string m_certificateAuthority;
	long m_connectTimeoutMs = CONNECT_TIMEOUT_MS;
	long m_transferTimeoutMs = TRANSFER_TIMEOUT_MS;
	curl_slist* m_jsonHeaders = nullptr;
	CURLM* m_multiHandle = nullptr;
	int m_running = 0;
};

extern HttpManager g_httpManager;
