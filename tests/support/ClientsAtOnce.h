#pragma once

#include "support/FileCallStops.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// How a file system makes a new file that the program wants without a name (a save's new file, a
// download's own file): so, or where it cannot (making one fails as there), at a name.
enum class Making
{
	UNNAMED,
	NAMED,
};

const Making MAKINGS[] = {Making::UNNAMED, Making::NAMED};

const char* makingName(Making making);

// Whether a stopped call is one that `making` has fail, and with which error.
int failForMaking(Making making, const std::string& call);

// What a client that was killed returns.
extern const char KILLED[];

// A client of the player's, in a process of its own, doing one piece of work. Each of its file calls
// waits for the test, so that the test plays the calls of several clients in the order it chooses.
class Client
{
public:
	// In a folder that lacks what `lacks` holds too (FolderLacks).
	Client(const std::function<std::string()>& work, Making making, unsigned lacks = 0);
	~Client();
	Client(const Client&) = delete;
	Client& operator=(const Client&) = delete;

	// Lets the client's calls go on until one that starts with `call`, which waits, not yet made:
	// true then. False when the client ended first.
	bool runUntil(const std::string& call);
	// Kills the client at the call it waits at, before that call is made: a crash there.
	void kill();
	// Lets the client run to its end; what its work returned, or KILLED.
	std::string finish();
	bool unavailable() const { return !m_done.m_unavailable.empty(); }

private:
	void answer(char what);
	// The next call the client waits at; empty once it has ended.
	std::string nextCall();

	int m_calls[2] = {-1, -1};
	int m_answers[2] = {-1, -1};
	std::thread m_thread;
	FileCalls m_done;
	// The call the client waits at that no step has looked at yet.
	std::string m_next;
	bool m_held = false;
	bool m_ended = false;
};

// One step of an interleaving: a client runs until the call that starts with `m_until` (in which
// "@" stands for the folder), or to its end, and is killed there when `m_kill`.
struct Step
{
	int m_client;
	const char* m_until;
	bool m_kill = false;
};

const char* const TO_ITS_END = nullptr;
const bool KILL = true;

// What the clients return when each one that the steps do not kill returns what `finished` gives it.
std::vector<std::string> withKills(std::vector<std::string> finished, const std::vector<Step>& steps);

// Plays the steps, then lets every client run to its end; the clients' results.
std::vector<std::string> play(std::vector<std::unique_ptr<Client>>& clients, const std::vector<Step>& steps,
	const std::string& folder);
