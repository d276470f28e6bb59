#pragma once

#include "support/ScriptedServer.h"

#include <atomic>
#include <map>
#include <string>
#include <thread>

// A web site on 127.0.0.1 for downloads made in other processes, which a test cannot pump itself: a
// thread of its own takes one connection at a time, reads the request's head and answers with the
// reply for its path, or "404 Not Found". A reply that holds its connection stays open after its
// bytes until the client closes it (a transfer that stalls); any other is closed after its bytes.
// Bounded in time and traffic as ScriptedServer is. While no one connects the thread only waits, so
// processes may be forked meanwhile.
class WebSite
{
public:
	struct Reply
	{
		std::string m_bytes;
		bool m_holds = false;
	};

	explicit WebSite(std::map<std::string, Reply> replies);
	~WebSite();
	WebSite(const WebSite&) = delete;
	WebSite& operator=(const WebSite&) = delete;

	// "http://127.0.0.1:<port>", to which the paths are added.
	std::string address() const;

private:
	void serve();

	std::map<std::string, Reply> m_replies;
	ScriptedServer m_server;
	std::atomic<bool> m_waiting{false};
	std::atomic<bool> m_stopping{false};
	std::thread m_thread;
};

// A whole reply of status 200 with the body.
std::string httpOk(const std::string& body);
