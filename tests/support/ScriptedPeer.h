#pragma once

#include <cstdio>
#include <string>

// One of the project's scripted Python servers (tests/servers) in a process of its own, listening
// on a free loopback port that it reports on its first line of output. The arguments follow the
// script's name as the shell reads them (options and numbers); the servers stop by themselves after
// their --seconds and --logins.
class ScriptedPeer
{
public:
	ScriptedPeer(const std::string& script, const std::string& arguments);
	~ScriptedPeer();
	ScriptedPeer(const ScriptedPeer&) = delete;
	ScriptedPeer& operator=(const ScriptedPeer&) = delete;

	// 0 when the server did not start.
	int port() const { return m_port; }
	// The next line the server prints that starts with the text, without its line end; empty once the
	// server has ended without printing one (it ends by itself after its --seconds, which bounds the
	// wait).
	std::string lineStartingWith(const std::string& start);

private:
	FILE* m_process = nullptr;
	int m_port = 0;
};
