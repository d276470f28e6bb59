#pragma once

#include <functional>
#include <string>

// Runs `work` in a child process: `prepare` readies the child first (enters namespaces of its own,
// becomes another user) and returns why it cannot, or nothing; `work` then runs in a process the
// child makes, so that it is in a process id namespace that `prepare` entered. Returns what `work`
// returned. Where `prepare` could not ready the child, returns nothing and `unavailable` says why:
// only that may make a test skip. Where the work gave no answer (it crashed, the sanitizers stopped
// it) or no process could be made for it, returns a text that says so with the process's wait
// status, unlike any answer a test expects: a fault of the code under test fails its test.
std::string runInChildProcess(const std::function<std::string()>& prepare, const std::function<std::string()>& work,
	std::string& unavailable);

// Writes all of `bytes` to `descriptor` (a child's channel to its parent, a file); false where a
// write fails.
bool writeAll(int descriptor, const std::string& bytes);
