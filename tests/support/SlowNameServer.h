#pragma once

#include "support/TempFolder.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// A name server on 127.0.0.1:53 that answers each question only a given time after it came: a name
// of IPv4 addresses is 127.0.0.1, and no name has any other address. It covers the system's resolver
// settings with its own, so that every name outside the hosts file is looked up there, by this
// process and by any thread of a library it uses. Only inside a sandbox of its own network and
// mounts (Sandbox::OWN_NETWORK), where the port is free and the settings reach nobody else.
class SlowNameServer
{
public:
	explicit SlowNameServer(std::uint32_t answerAfterMs);
	~SlowNameServer();
	SlowNameServer(const SlowNameServer&) = delete;
	SlowNameServer& operator=(const SlowNameServer&) = delete;

	// Why the lookups cannot be sent here; empty when they are.
	const std::string& problem() const { return m_problem; }

private:
	void serve();

	TempFolder m_folder;
	std::string m_problem;
	std::uint32_t m_answerAfterMs;
	int m_socket = -1;
	std::atomic<bool> m_stop{false};
	std::thread m_thread;
};
