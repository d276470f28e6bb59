#pragma once

#include <functional>
#include <string>

// What a program may meet in a sandbox (a container, a packaged application's sandbox).
enum class Sandbox
{
	// /proc is hidden: an empty folder is there.
	HIDDEN_PROC,
	// Process ids of its own: no process outside the sandbox shows.
	OWN_PROCESS_IDS,
	// Mounts of its own: what is mounted in the sandbox shows to no process outside, so that its work
	// may hide a part of the system from itself.
	OWN_MOUNTS,
	// Mounts and a network of their own: only a loopback, up, that no process outside reaches, where a
	// server may take any port, also one below 1024.
	OWN_NETWORK,
};

// Runs `work` in a process in the sandbox and returns the text `work` returned. The sandbox is made of
// namespaces of its own; where this user is not root, inside a user namespace in which the user keeps
// its own ids, so that what it makes is the user's as outside. Where this system gives no such
// sandbox, `unavailable` says why; where `work` gave no answer (it crashed), the text returned says
// so (runInChildProcess).
std::string runInSandbox(Sandbox sandbox, const std::function<std::string()>& work, std::string& unavailable);
